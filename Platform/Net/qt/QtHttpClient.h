#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>

#include "Platform/Net/HttpClient.h"
#include "Platform/Net/qt/HttpBodyDecoder.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// HttpClient on Qt's network stack. Lives on the main thread; requests beyond the in-flight
// limit wait in order, those the rider waits for ahead of the others. The time-out is the whole
// exchange from the moment it starts (Qt's own transfer time-out only watches for silence),
// except for a streamed request, where it is the silence. Compressed bodies are decoded here,
// not by Qt, so that a body arrives whole or the request fails. Built into the network module,
// which the app loads on first use.
class QtHttpClient final : public QObject, public HttpClient {
    Q_OBJECT
public:
    // In flight at once: requests nobody waits for take at most kMaxInFlight places, so that
    // kAwaitedPlaces more are always there for those the rider waits for. Six in all is as many
    // connections as Qt opens to one server (the map's tiles and searches share one): a search
    // in a kept place never queues inside Qt behind the tiles.
    static constexpr int kMaxInFlight = 4;
    static constexpr int kAwaitedPlaces = 2;
    // How much of a streamed reply Qt may hold before we read it.
    static constexpr qint64 kStreamBufferBytes = 256 * 1024;
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    explicit QtHttpClient(std::chrono::milliseconds defaultTimeout = kDefaultTimeout, QObject* parent = nullptr);
    ~QtHttpClient() override;

    RequestId send(const HttpRequest& request, Completion done) override;
    RequestId sendStreamed(const HttpRequest& request, HttpStreamReceiver receiver, Completion done) override;
    void cancel(RequestId id) override;

    int inFlightCount() const { return int(_active.size()); }
    int waitingCount() const { return int(_waiting.size()); }

private:
    struct Job {
        RequestId id = 0;
        HttpRequest request;
        Completion done;
        QPointer<QNetworkReply> reply;
        QTimer* timer = nullptr;
        bool timedOut = false;
        bool tooLarge = false;  // past the request's limit (a bomb is the decoder's fault)
        bool streamed = false;
        std::unique_ptr<HttpBodyDecoder> decoder;  // made when the body starts
        QByteArray body;                           // decoded so far; not for a streamed reply
        HttpStreamReceiver receiver;               // streamed only
        bool headPassed = false;
        bool stopped = false;  // by its receiver
    };

    RequestId submit(std::unique_ptr<Job> job);
    void enqueue(std::unique_ptr<Job> job);
    void cancelHere(RequestId id);
    void startWaiting();
    bool hasPlaceFor(const Job& job) const;
    void start(Job& job);
    void timeOut(RequestId id);
    void checkAnnouncedSize(RequestId id);
    void bodyArrived(RequestId id);
    bool takeBody(RequestId id);
    bool passOn(RequestId id);
    HttpBodyDecoder& decoderOf(Job& job);
    static HttpBodyDecoder::Fault bodyFault(const Job& job);
    void finished(RequestId id);
    void discard(Job& job);

    std::chrono::milliseconds _defaultTimeout;
    QNetworkAccessManager* _manager;
    std::deque<std::unique_ptr<Job>> _waiting;
    std::map<RequestId, std::unique_ptr<Job>> _active;
    std::atomic<RequestId> _nextId{1};
};
