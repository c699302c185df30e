/*
 * Callbacks for one request of the microblog client. Each is handed the request's URL, so one
 * listener can tell several requests apart. Every default does nothing, so overriding any of them
 * is optional.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Hears one request of the microblog client, named by its URL ("statuses/upload.json").
class MicroblogRequestDelegate {
public:
    virtual ~MicroblogRequestDelegate() = default;
    virtual void requestDidReceiveRawData(const QString& url, const QByteArray& data) { (void)url, (void)data; }
    virtual void requestDidReceiveResponse(const QString& url, int statusCode) { (void)url, (void)statusCode; }
    virtual void requestDidFail(const QString& url, const QString& error) { (void)url, (void)error; }
    virtual void requestDidFinishWithResult(const QString& url, const QVariant& result) { (void)url, (void)result; }
};
