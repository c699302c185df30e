#pragma once

#include <QString>
#include <QVariant>

#include "Platform/Map/GeoCoordinate.h"

// A pin's data: where it stands and what its callout says. Screens derive their own kinds from
// it (a route node with its heading, ...). `data` is the caller's own value (an index into its
// list, say), kept apart from the texts the rider sees. Held by std::shared_ptr: the map keeps
// the annotations it shows alive, and so may the screen.
class PointAnnotation {
public:
    PointAnnotation() = default;
    virtual ~PointAnnotation() = default;

    GeoCoordinate coordinate;
    QString title;
    QString subtitle;
    QVariant data;
};
