#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "Classes/Data/Model/Poi.h"
#include "Classes/Data/NetworkUtils.h"

// Finds the bus stations around a point. The city's static database answers when it is
// complete (read on a worker thread with a connection of its own); the real-time server answers
// when it is not, or when the database knows no station within 0.01° of the point. Every
// answer reaches the callback on the main thread, only while this object exists and only for the
// latest question.
class GetNearByStations : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const Poi&)>;

    GetNearByStations();
    explicit GetNearByStations(HttpClient& client);  // server requests through `client`
    ~GetNearByStations() override;

    void setCallback(Callback callback) { _callback = std::move(callback); }
    // Told when the latest question's server request got no reply (no connection, a time-out) or
    // one that is no answer (an error status, a body that is not a JSON object); the callback is
    // not called then. An owner that keeps a throttle asks again from here.
    void setFailCallback(std::function<void()> failed) { _failed = std::move(failed); }

    void getPoiWithLon(double lon, double lat);
    void getPoiFromDBWithLon(double lon, double lat);
    // (0, 0) sends nothing. A new request cancels the pending one, so only the last answers.
    void getPoiFromNetWorkWithLon(double lon, double lat);

private:
    void requestFromNetWork(double lon, double lat);
    void didFinishGetNearPoi(const NetworkRequest& request);
    void didFailGetNearPoi(const NetworkRequest& request);
    void answer(const Poi& poi);

    HttpClient* _client = nullptr;
    std::unique_ptr<NetworkUtils> baseNetworkUtils;
    Callback _callback;
    std::function<void()> _failed;
    quint64 _asked = 0;  // the latest question; only its answer reaches the callback
};
