/*
 * Runs every simulated server over one city. A CitySim owns the state that lasts across runs:
 * city, secrets, clock, fault plan, request log, feedback store, tile renderer and offline maps.
 * Each successful start builds a Running bundle holding a SimContext over that state and one
 * server per endpoint. Servers bind in a fixed order, and a failure stops them all and drops the
 * bundle. Ports, base URLs, the app configuration and the status record are read through the
 * bundle, so they come back as 0 or empty while stopped.
 */
#include "tools/citysim/CitySim.h"

#include "tools/citysim/CityServer.h"
#include "tools/citysim/ConfigServer.h"
#include "tools/citysim/ControlServer.h"
#include "tools/citysim/FeedbackStore.h"
#include "tools/citysim/MapServer.h"
#include "tools/citysim/OfflineMaps.h"
#include "tools/citysim/PoiServer.h"
#include "tools/citysim/ReportServer.h"
#include "tools/citysim/SimContext.h"
#include "tools/citysim/StaticDataServer.h"
#include "tools/citysim/TileRenderer.h"

#include <QDir>

namespace citysim {

// Everything that exists only while serving. Members are built in declaration order, so context
// must stay first: every server below takes a reference to it in its constructor.
struct CitySim::Running {
    // The control server's callback captures the CitySim by reference and calls status() on each
    // use, so it always reports the current ports rather than a copy taken here.
    Running(CitySim& sim)
        : context(*sim._city, sim._secrets, sim._clock, sim._faults, sim._log, *sim._feedback, sim._options.host),
          config(context), staticData(context), city(context), poi(context), report(context),
          control(context, [&sim] { return sim.status(); }), map(context, *sim._tiles, *sim._offline)
    {
    }

    // The view shared by all servers. start writes configPort and cityPort into it right after
    // those two servers bind.
    SimContext context;
    ConfigServer config;
    StaticDataServer staticData;
    CityServer city;
    PoiServer poi;
    ReportServer report;
    ControlServer control;
    MapServer map;
};

// Generates the city from the seed, line count and station count, then hands it to the other
// constructor as a shared const city.
CitySim::CitySim(const SimOptions& options)
    : CitySim(options, std::make_shared<const City>(generateCity(options.seed, options.lines, options.stations)))
{
}

// _city must be initialised before _tiles and _offline, which dereference it. Empty secrets are
// completed once here, so they stay the same across stops and restarts. With no map folder, the
// packages go to "citysim-maps" in the system's temporary folder.
CitySim::CitySim(const SimOptions& options, std::shared_ptr<const City> city)
    : _options(options), _city(std::move(city)), _secrets(options.secrets.completed()),
      _clock(options.startSecondOfDay, options.clockSpeed), _feedback(std::make_unique<FeedbackStore>()),
      _tiles(std::make_unique<TileRenderer>(*_city)),
      _offline(std::make_unique<OfflineMaps>(
          *_city, *_tiles,
          options.mapFolder.isEmpty() ? QDir::temp().filePath(QStringLiteral("citysim-maps")) : options.mapFolder,
          options.offlineMinZoom, options.offlineMaxZoom))
{
}

CitySim::~CitySim()
{
    // Ends the servers explicitly before any member they reference is destroyed.
    stop();
}

bool CitySim::start(QString* error)
{
    if (_running)
        return true;
    // The bundle stays local until every server has bound. A failed start therefore never sets
    // _running, and isRunning stays false.
    auto running = std::make_unique<Running>(*this);
    // A version set while stopped is kept in _latestVersion; copying it here puts the new context
    // in step with it.
    running->context.setLatestVersion(_latestVersion);
    const QString& host = _options.host;
    auto fail = [&](const char* what, int port) {
        if (error)
            *error = QStringLiteral("cannot listen for the %1 on %2:%3").arg(QLatin1String(what), host).arg(port);
        running->config.stop();
        running->staticData.stop();
        running->city.stop();
        running->poi.stop();
        running->report.stop();
        running->control.stop();
        running->map.stop();
        return false;
    };
    // The configuration server binds first and the real-time server second. Their actual ports,
    // known only after binding (port 0 picks one), are stored in the context before the remaining
    // servers start.
    if (!running->config.start(host, _options.configPort))
        return fail("configuration server", _options.configPort);
    running->context.configPort = running->config.port();
    if (!running->city.start(host, _options.cityPort))
        return fail("real-time server", _options.cityPort);
    running->context.cityPort = running->city.port();
    if (!running->staticData.start(host, _options.staticPort))
        return fail("static-data endpoint", _options.staticPort);
    if (!running->poi.start(host, _options.poiPort))
        return fail("place endpoint", _options.poiPort);
    if (!running->report.start(host, _options.reportPort))
        return fail("error-report endpoint", _options.reportPort);
    // The control endpoint binds only when options.control is set. When it is skipped, no failure
    // is possible here.
    if (_options.control && !running->control.start(host, _options.controlPort))
        return fail("control endpoint", _options.controlPort);
    if (!running->map.start(host, _options.mapPort))
        return fail("map service", _options.mapPort);
    _running = std::move(running);
    return true;
}

void CitySim::stop()
{
    if (!_running)
        return;
    _running->control.stop();
    _running->config.stop();
    _running->staticData.stop();
    _running->city.stop();
    _running->poi.stop();
    _running->report.stop();
    _running->map.stop();
    // Destroys the context and every server. The clock, faults, log, feedback and maps stay on
    // CitySim for a later start.
    _running.reset();
}

// Returns 0 while stopped. The control port also reads 0 when the endpoint is disabled.
int CitySim::port(SimServer server) const
{
    if (!_running)
        return 0;
    switch (server) {
    case SimServer::Config: return _running->config.port();
    case SimServer::Static: return _running->staticData.port();
    case SimServer::Poi: return _running->poi.port();
    case SimServer::Report: return _running->report.port();
    case SimServer::City: return _running->city.port();
    case SimServer::Control: return _options.control ? _running->control.port() : 0;
    case SimServer::Map: return _running->map.port();
    }
    // Reached only for a value outside the enum, since each listed case returns.
    return 0;
}

// The configuration and real-time URLs come from the context. The default branch covers the
// static, report and control servers with a bare root path.
QString CitySim::baseUrl(SimServer server) const
{
    if (!_running)
        return {};
    switch (server) {
    case SimServer::Config: return _running->context.configBaseUrl();
    case SimServer::City: return _running->context.cityBaseUrl();
    case SimServer::Poi: return QStringLiteral("http://%1:%2/poi/").arg(_options.host).arg(port(server));
    case SimServer::Map: return QStringLiteral("http://%1:%2/map/").arg(_options.host).arg(port(server));
    default: return QStringLiteral("http://%1:%2/").arg(_options.host).arg(port(server));
    }
}

// Kept for future starts and, while running, forwarded at once so the next version check sees it.
void CitySim::setLatestVersion(const QString& version)
{
    _latestVersion = version;
    if (_running)
        _running->context.setLatestVersion(version);
}

// Hosts and secrets are always written. Ports and the weather URLs are written only while running,
// so a stopped simulator yields a configuration without ports. Both weather keys point at the map
// server's root, with no trailing slash.
Config CitySim::appConfig() const
{
    Config config;
    config.set(Config::kConfigHost, _options.host);
    config.set(Config::kStaticHost, _options.host);
    config.set(Config::kPoiHost, _options.host);
    config.set(Config::kReportHost, _options.host);
    config.set(Config::kMapHost, _options.host);
    if (_running) {
        config.set(Config::kConfigPort, QString::number(port(SimServer::Config)));
        config.set(Config::kStaticPort, QString::number(port(SimServer::Static)));
        config.set(Config::kPoiPort, QString::number(port(SimServer::Poi)));
        config.set(Config::kReportPort, QString::number(port(SimServer::Report)));
        config.set(Config::kMapPort, QString::number(port(SimServer::Map)));
        const QString weather = QStringLiteral("http://%1:%2").arg(_options.host).arg(port(SimServer::Map));
        config.set(Config::kWeatherUrl, weather);
        config.set(Config::kWeatherMobileUrl, weather);
    }
    _secrets.writeTo(config);
    // The maker's own addresses and texts: its web site, the store page of a new version (a page
    // of this simulator) and the About page's contact lines. The web site is only ever read in a
    // share text, which must stay short enough for a microblog post: the app's own short address.
    config.set(Config::kWebSite, QString::fromLatin1(Config::kDefaultWebSite));
    // While stopped, the store and microblog addresses fall back to port 20001, because no
    // configuration port exists yet.
    const QString base = QStringLiteral("http://%1:%2/tolvo/").arg(_options.host).arg(_running ? port(SimServer::Config) : 20001);
    config.set(Config::kStorePage, base + QStringLiteral("page/download.html"));
    config.set(Config::kContactRegionGroup, QStringLiteral("嵘洲乘客群：20391847"));
    config.set(Config::kContactServiceGroup, QStringLiteral("客服群：20391848"));
    config.set(Config::kContactMicroblog, base + QStringLiteral("page/weibo.html"));
    config.set(Config::kContactAccount, QStringLiteral("公众号：嵘洲公交出行"));
    config.set(Config::kContactMail, QStringLiteral("service@rongzhou-bus.example"));
    config.set(Config::kContactCompany1, QStringLiteral("嵘洲市公共交通集团"));
    config.set(Config::kContactCompany2, QStringLiteral("嵘洲信息技术有限公司"));
    config.set(Config::kContactRights, QStringLiteral("©2014 嵘洲公交 版权所有"));
    return config;
}

bool CitySim::writeAppConfig(const QString& path) const
{
    return appConfig().writeTo(path);
}

QJsonObject CitySim::status() const
{
    // The seed is sent as a string because a JSON number is a double and cannot carry every
    // quint64 exactly. The URLs are empty while stopped.
    return QJsonObject{
        {QStringLiteral("config"), baseUrl(SimServer::Config)},
        {QStringLiteral("static"), baseUrl(SimServer::Static)},
        {QStringLiteral("city"), baseUrl(SimServer::City)},
        {QStringLiteral("poi"), baseUrl(SimServer::Poi)},
        {QStringLiteral("report"), baseUrl(SimServer::Report)},
        {QStringLiteral("control"), baseUrl(SimServer::Control)},
        {QStringLiteral("map"), baseUrl(SimServer::Map)},
        {QStringLiteral("seed"), QString::number(_options.seed)},
        {QStringLiteral("lines"), int(_city->lines.size())},
        {QStringLiteral("stations"), int(_city->stops.size())},
        {QStringLiteral("static_data_md5"), _city->staticDocumentMd5()},
    };
}

}  // namespace citysim
