#pragma once

#include <QtGlobal>

class HttpClient;
class QObject;

// The seam between the app's HTTP client and Qt Network, which lives in the network module
// that is loaded when the first request is sent (after a launch's first frame). Only the pure
// HttpClient interface and its plain request and response records cross it.

// The network module's client factory, looked up by this name: a new client on Qt's network
// stack, made on the calling thread, whose whole-exchange time-out is `defaultTimeoutMs` for
// requests that give none (0: its own default). `*object` is the same client as a QObject,
// for its owner to place on a thread and parent.
#define APP_HTTP_CLIENT_FACTORY "appCreateHttpClient"
using HttpClientFactory = HttpClient* (*)(qint64 defaultTimeoutMs, QObject** object);
