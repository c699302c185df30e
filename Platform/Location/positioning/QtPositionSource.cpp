// Positions from Qt Positioning, behind the PositionSource seam. Built as a module of its own and
// loaded when positions are first asked for; it links Qt Positioning and nothing of the location
// layer.
#include <QBuffer>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QObject>
#include <memory>

#include "Platform/Location/detail/PositionSource.h"

namespace {

// Adapts a Qt source to PositionSource: positions and errors reach the client through the source's
// signals, and the optional log buffer stays owned here while the source reads it.
class QtPositionSource : public PositionSource {
public:
    QtPositionSource(std::unique_ptr<QBuffer> log, std::unique_ptr<QGeoPositionInfoSource> source,
                     PositionSourceClient* client)
        : _log(std::move(log)), _source(std::move(source)), _client(client)
    {
        // _source is the context, so the connections end with the source; the lambdas capture
        // this.
        QObject::connect(_source.get(), &QGeoPositionInfoSource::positionUpdated, _source.get(),
                         [this](const QGeoPositionInfo& info) { updated(info); });
        // Any error goes to the client as a failure, without its error value.
        QObject::connect(_source.get(), &QGeoPositionInfoSource::errorOccurred, _source.get(),
                         [this] { _client->positionSourceFailed(); });
    }
    // Updates stop first; the members then go in reverse order, the source before the buffer it
    // reads.
    ~QtPositionSource() override { _source->stopUpdates(); }

    void startUpdates() override { _source->startUpdates(); }
    void stopUpdates() override { _source->stopUpdates(); }

private:
    void updated(const QGeoPositionInfo& info)
    {
        const QGeoCoordinate c = info.coordinate();
        // An invalid coordinate is passed on as the no-fix state rather than dropped.
        if (!c.isValid()) {
            _client->positionSourceUpdated(LocationFix::noFix());
            return;
        }
        LocationFix fix = LocationFix::at(c.latitude(), c.longitude(), info.timestamp());
        // Without a reported accuracy, the fix keeps -1 (unknown).
        if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
            fix.horizontalAccuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
        _client->positionSourceUpdated(fix);
    }

    std::unique_ptr<QBuffer> _log;  // before the source, which reads it: destroyed after it
    std::unique_ptr<QGeoPositionInfoSource> _source;
    PositionSourceClient* _client;
};

}  // namespace

// C linkage keeps the exported name unmangled, so it matches APP_POSITION_SOURCE_FACTORY.
extern "C" Q_DECL_EXPORT PositionSource* appCreatePositionSource(const QByteArray& nmeaSentences,
                                                                PositionSourceClient* client)
{
    if (nmeaSentences.isEmpty()) {
        // Null when the system has no default source; the caller owns whatever is returned.
        std::unique_ptr<QGeoPositionInfoSource> source(QGeoPositionInfoSource::createDefaultSource(nullptr));
        return source ? new QtPositionSource(nullptr, std::move(source), client) : nullptr;
    }
    auto log = std::make_unique<QBuffer>();
    log->setData(nmeaSentences);
    log->open(QIODevice::ReadOnly);
    // SimulationMode replays the sentences at the pace of their own time stamps.
    auto source = std::make_unique<QNmeaPositionInfoSource>(QNmeaPositionInfoSource::SimulationMode);
    source->setDevice(log.get());
    return new QtPositionSource(std::move(log), std::move(source), client);
}
