#pragma once

#include <QJsonObject>
#include <QString>
#include <memory>

#include "Platform/Core/Config.h"
#include "tools/citysim/City.h"
#include "tools/citysim/CityGenerator.h"
#include "tools/citysim/FaultPlan.h"
#include "tools/citysim/RequestLog.h"
#include "tools/citysim/SimClock.h"
#include "tools/citysim/SimSecrets.h"

namespace citysim {

class FeedbackStore;
class TileRenderer;
class OfflineMaps;

enum class SimServer { Config, Static, Poi, Report, City, Control, Map };

struct SimOptions {
    quint64 seed = 1;
    int lines = kDefaultLineDirections;  // line directions
    int stations = kDefaultStations;     // physical stops
    QString host = QStringLiteral("127.0.0.1");
    // 0: any free port (tests). The command line uses the app's ports.
    int configPort = 0;
    int staticPort = 0;
    int poiPort = 0;
    int reportPort = 0;
    int cityPort = 0;
    int controlPort = 0;
    int mapPort = 0;
    bool control = true;  // serve the control endpoint
    SimSecrets secrets;   // empty values are drawn at random
    int startSecondOfDay = 8 * 3600;
    double clockSpeed = 1.0;  // 0 freezes the buses until the clock is moved

    // The map service: where the offline packages are built and kept (empty: a folder in the
    // system's temporary folder), and the zooms they hold.
    QString mapFolder;
    int offlineMinZoom = 10;
    int offlineMaxZoom = 15;
};

// Every server the app talks to, on loopback, over one generated city. Start and stop it as
// often as needed; the city, secrets, clock, faults, log and the riders' feedback outlive a
// stop.
//
//   citysim::SimOptions o;  o.clockSpeed = 0;
//   citysim::CitySim sim(o);
//   sim.start();
//   Config::setShared(sim.appConfig());          // the app now talks to the simulator
//   sim.faults().set("latestio.json", {citysim::FaultKind::Http500});
//   ... sim.log().entriesFor("latestio.json") ...
class CitySim {
public:
    explicit CitySim(const SimOptions& options = {});
    // Over a city generated elsewhere (tests share one between many simulators).
    CitySim(const SimOptions& options, std::shared_ptr<const City> city);
    ~CitySim();
    CitySim(const CitySim&) = delete;
    CitySim& operator=(const CitySim&) = delete;

    // Binds every server; false (and nothing left running) when a port is taken.
    bool start(QString* error = nullptr);
    void stop();
    bool isRunning() const { return _running != nullptr; }

    int port(SimServer server) const;  // 0 while stopped
    // "http://host:port/tolvo/" for the configuration server, the city record's base URL for
    // the real-time server, "http://host:port/poi/" for places, "http://host:port/map/" for the
    // map service, "http://host:port/" otherwise.
    QString baseUrl(SimServer server) const;

    const City& city() const { return *_city; }
    const SimSecrets& secrets() const { return _secrets; }
    SimClock& clock() { return _clock; }
    FaultPlan& faults() { return _faults; }
    RequestLog& log() { return _log; }
    FeedbackStore& feedback() { return *_feedback; }
    const TileRenderer& tiles() const { return *_tiles; }
    OfflineMaps& offlineMaps() { return *_offline; }
    void setLatestVersion(const QString& version);

    // What the app needs to talk to this simulator: hosts, ports and the shared secrets.
    Config appConfig() const;
    bool writeAppConfig(const QString& path) const;

    QJsonObject status() const;

private:
    struct Running;

    SimOptions _options;
    std::shared_ptr<const City> _city;
    SimSecrets _secrets;
    SimClock _clock;
    FaultPlan _faults;
    RequestLog _log;
    std::unique_ptr<FeedbackStore> _feedback;
    std::unique_ptr<TileRenderer> _tiles;
    std::unique_ptr<OfflineMaps> _offline;
    QString _latestVersion = QStringLiteral("1.0.0");
    std::unique_ptr<Running> _running;
};

}  // namespace citysim
