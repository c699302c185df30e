#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "Classes/Bus/StationRules.h"
#include "Classes/Data/NetworkUtils.h"

// Asks the city's real-time server for one station, by id, by a typed keyword or by a
// position, and reads the reply (StationRules::readStationReply). It shows nothing: the station
// detail shows what it answers, and the station search input resolves a typed keyword with it.
// A new question cancels the pending one; answers reach the callables on the main thread only
// while this object exists.
class StationResolver : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(const StationRules::StationAnswer&)>;
    using Failure = std::function<void()>;

    StationResolver();
    explicit StationResolver(HttpClient& client);
    ~StationResolver() override;

    void setAnswer(Answer answer) { _answer = std::move(answer); }
    // A lost exchange, or no city credential to ask with.
    void setFailure(Failure failure) { _failure = std::move(failure); }

    void getDataFromNetWorkWithStationID(int stationId);
    void getDataFromNetWorkWithStationName(const QString& keyword);
    void getDataFromNetWorkWithPos(const QString& lon, const QString& lat);
    void cancel();

private:
    void send(const std::function<QUrl(const QString& base)>& makeUrl);
    void finish(const NetworkRequest& request);
    void fail(const NetworkRequest& request);

    HttpClient* _client = nullptr;
    std::unique_ptr<NetworkUtils> _request;
    Answer _answer;
    Failure _failure;
    quint64 _number = 0;
};
