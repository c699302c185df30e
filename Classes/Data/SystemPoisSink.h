#pragma once

#include <QList>

#include "Classes/Data/Model/CustomPoi.h"

// Where the hub points of a start-up reply go: the application delegate's list of the city's
// hub points. The delegate implements this and registers itself; with none registered the
// points go nowhere. Used on the main thread.
class SystemPoisSink {
public:
    virtual ~SystemPoisSink();

    // Replaces the city's hub points.
    virtual void setSystemPois(const QList<CustomPoi>& pois) = 0;

    // nullptr unregisters. A sink unregisters itself when it is destroyed.
    static void setShared(SystemPoisSink* sink);
    static SystemPoisSink* shared();

    // Hands the points to the registered sink, if any.
    static void deliver(const QList<CustomPoi>& pois);
};
