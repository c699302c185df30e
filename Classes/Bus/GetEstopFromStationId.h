#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "Classes/Data/Model/StationDetail.h"
#include "Classes/Data/NetworkUtils.h"

// Hears the real-time lines at one station.
class GetEstopFromStationIdDelegate {
public:
    virtual ~GetEstopFromStationIdDelegate() = default;
    virtual void getEstopDataSuccessWithResult(const StationDetail& station, int stationId) = 0;
    // A failed transfer or an answer that is no station.
    virtual void getEstopDataFail() {}
};

// The real-time request for the lines at one station ("station.json?id=%d"). A new request
// cancels the pending one; the answer names the station it was asked for, so that a screen
// that has chosen another station meanwhile can drop it.
class GetEstopFromStationId : public QObject {
    Q_OBJECT
public:
    explicit GetEstopFromStationId(GetEstopFromStationIdDelegate* delegate);
    ~GetEstopFromStationId() override;

    void startGetDataWithId(int stationId);
    // A request for this station has been sent and has not answered, failed or been cancelled.
    bool isAskingFor(int stationId) const;

private:
    void finishAction(const NetworkRequest& request);
    void failAction(const NetworkRequest& request);

    GetEstopFromStationIdDelegate* _delegate;
    std::unique_ptr<NetworkUtils> _baseNetworkUtils;
    int _stationId = 0;
};
