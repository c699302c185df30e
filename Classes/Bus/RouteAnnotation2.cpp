/*
 * Makes or reuses a route node's map view from a table of six looks, indexed in the order of the
 * Kind enum.
 */
#include "Classes/Bus/RouteAnnotation2.h"

#include <iterator>

#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapView.h"
#include "Platform/UI/Image.h"

AnnotationView* RouteAnnotation2::nodeView(MapView* map, const std::shared_ptr<PointAnnotation>& node, int type,
                                           int degree)
{
    struct Look {
        const char* identifier;
        const char* image;
        bool pin;      // stands on its tip
        bool rotated;  // turned by the node's heading on every use
    };
    static const Look looks[] = {
        {"start_node", "icon_nav_start", true, false}, {"end_node", "icon_nav_end", true, false},
        {"bus_node", "icon_nav_bus", false, false},    {"rail_node", "icon_nav_rail", false, false},
        {"route_node", "icon_direction", false, true}, {"waypoint_node", "icon_nav_waypoint", false, true},
    };
    // A null node, or a kind outside 0–5, gives no view.
    if (!node || type < 0 || type >= int(std::size(looks)))
        return nullptr;
    const Look& look = looks[type];
    const QString identifier = QString::fromLatin1(look.identifier);
    // Views are pooled per identifier, so each kind reuses only its own kind. Without a map, a new
    // view is made on every call.
    AnnotationView* view = map ? map->dequeueReusableAnnotationViewWithIdentifier(identifier) : nullptr;
    const bool made = view == nullptr;
    if (made) {
        view = new AnnotationView(node, identifier);
        view->setCanShowCallout(true);
    }
    const Image image = Image::named(QString::fromLatin1(look.image));
    // A reused view may still carry another node's heading, so rotated looks get a fresh image
    // every time. The other looks keep the image set when the view was made, and a pin is lifted
    // by half its height so its tip sits on the point.
    if (look.rotated) {
        view->setImage(image.imageRotatedByDegrees(degree));
        view->setNeedsDisplay();
    } else if (made) {
        view->setImage(image);
        if (look.pin)
            view->setCenterOffset(QPointF(0, -view->frame().height() / 2));
    }
    // A reused view is pointed at this node.
    view->setAnnotation(node);
    return view;
}
