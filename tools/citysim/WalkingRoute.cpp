/*
 * Finds a walk over the street graph and turns it into written steps. walkingRoute snaps both ends
 * to their nearest streets, searchNodes finds the node path between the snaps by A*, and
 * edgeBetween recovers the street of each pair of nodes. The walk is cut into legs, and each run
 * of legs on streets of the same name becomes one step. A step's instruction uses compassWord for
 * its heading and turnWord for the turn from the step before it.
 */
#include "tools/citysim/WalkingRoute.h"

#include <QHash>
#include <cmath>
#include <queue>

namespace citysim {
namespace {

double metresBetween(const GeoPoint& a, const GeoPoint& b)
{
    return distanceMetres(a.lon, a.lat, b.lon, b.lat);
}

// One stretch of the walk along one street.
struct Leg {
    int street = 0;
    GeoPoint from;
    GeoPoint to;
    double metres = 0;
};

// The node path between the snapped points, by A* over the street graph; empty when none
// (a path that stays on one edge gives the single node -1).
QList<int> searchNodes(const Geography& geo, const StreetSnap& from, const StreetSnap& to)
{
    const StreetEdge& fe = geo.edges[from.edge];
    const StreetEdge& te = geo.edges[to.edge];
    double best = std::numeric_limits<double>::infinity();
    // -2 means no way found yet; -1 means the walk stays on the shared edge without reaching a
    // node.
    int bestNode = -2;
    if (from.edge == to.edge) {
        // Both snaps lie on one edge, so the direct stretch between their fractions is a
        // candidate. For example, t 0.2 and 0.7 on a 100 m edge give 50 m, which later node paths
        // must beat.
        best = std::abs(from.t - to.t) * fe.metres;
        bestNode = -1;
    }
    // The cost of leaving node n along the destination edge to the end snap. It is infinite for
    // nodes that are not an end of that edge, so only they can finish a path.
    auto exitCost = [&](int n) {
        double c = std::numeric_limits<double>::infinity();
        if (n == te.a)
            c = std::min(c, to.t * te.metres);
        if (n == te.b)
            c = std::min(c, (1 - to.t) * te.metres);
        return c;
    };
    // Scaled just below the straight-line distance so that the estimate stays under any real
    // remaining walk.
    auto h = [&](int n) { return metresBetween(geo.nodes[n].pos, to.pos) * 0.999; };

    QHash<int, double> cost;
    QHash<int, int> via;
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    // Each node reachable from the start edge is entered with its partial edge cost. A via of -1
    // marks it as a start, which ends the walk back at 179.
    auto seed = [&](int n, double c) {
        if (!cost.contains(n) || c < cost.value(n)) {
            cost.insert(n, c);
            via.insert(n, -1);
            open.push({c + h(n), n});
        }
    };
    seed(fe.a, from.t * fe.metres);
    seed(fe.b, (1 - from.t) * fe.metres);
    while (!open.empty()) {
        const auto [f, n] = open.top();
        open.pop();
        // The queue is ordered by f, a lower bound on any finish through its node, so once f
        // reaches the best total no remaining entry can improve it.
        if (f >= best)
            break;
        const double c = cost.value(n);
        // f minus h gives the cost the entry was pushed with. If that is above the node's current
        // cost, a cheaper push has superseded it.
        if (f - h(n) > c + 1e-6)
            continue;  // a stale entry
        const double total = c + exitCost(n);
        if (total < best) {
            best = total;
            bestNode = n;
        }
        for (int e : geo.nodes[n].edges) {
            const StreetEdge& edge = geo.edges[e];
            const int m = edge.a == n ? edge.b : edge.a;
            const double next = c + edge.metres;
            // The 1e-9 margin keeps equal-cost paths found by rounding noise from being pushed
            // again.
            if (!cost.contains(m) || next < cost.value(m) - 1e-9) {
                cost.insert(m, next);
                via.insert(m, n);
                open.push({next + h(m), m});
            }
        }
    }
    if (bestNode == -1)
        return {-1};
    if (bestNode < 0)
        return {};
    QList<int> path{bestNode};
    while (via.value(path.last(), -1) >= 0)
        path.append(via.value(path.last()));
    std::reverse(path.begin(), path.end());
    return path;
}

// Several edges may join the same two nodes. The shortest is taken, matching the edge whose length
// the search added. Gives -1 when no edge joins them.
int edgeBetween(const Geography& geo, int a, int b)
{
    int best = -1;
    for (int e : geo.nodes[a].edges) {
        const StreetEdge& edge = geo.edges[e];
        if ((edge.a == b || edge.b == b) && (best < 0 || edge.metres < geo.edges[best].metres))
            best = e;
    }
    return best;
}

}  // namespace

QString compassWord(double bearing)
{
    static const char* const kWords[] = {"北", "东北", "东", "东南", "南", "西南", "西", "西北"};
    // Shifting by 22.5 centres each 45-degree sector on its direction, and the added 360 keeps
    // fmod positive for small negative bearings. For example, 350 gives 732.5, then 12.5, then
    // sector 0, "北". And 100 gives 122.5, then sector 2, "东".
    const int k = int(std::floor(std::fmod(bearing + 22.5 + 360.0, 360.0) / 45.0)) % 8;
    return QString::fromUtf8(kWords[k]);
}

QString turnWord(double fromBearing, double toBearing)
{
    // For example, from 350 to 10 gives 200 - 180 = 20, straight on. From 0 to 90 gives 90, a
    // right turn.
    double d = std::fmod(toBearing - fromBearing + 540.0, 360.0) - 180.0;  // (-180, 180], right positive
    const double a = std::abs(d);
    if (a < 25)
        return QStringLiteral("直行");
    if (a < 60)
        return d < 0 ? QStringLiteral("向左前方") : QStringLiteral("向右前方");
    if (a < 150)
        return d < 0 ? QStringLiteral("左转") : QStringLiteral("右转");
    return QStringLiteral("掉头");
}

std::optional<WalkingRoute> walkingRoute(const Geography& geo, const GeoPoint& from, const GeoPoint& to)
{
    const StreetSnap start = geo.nearestStreet(from);
    const StreetSnap end = geo.nearestStreet(to);
    if (!start.found() || !end.found() || start.metres > Geography::kOffMapMetres
        || end.metres > Geography::kOffMapMetres)
        return std::nullopt;
    const QList<int> nodes = searchNodes(geo, start, end);
    if (nodes.isEmpty())
        return std::nullopt;

    QList<Leg> legs;
    auto addLeg = [&](int street, const GeoPoint& a, const GeoPoint& b) {
        const double m = metresBetween(a, b);
        // Stretches under half a metre are dropped, such as the zero-length one when a snap falls
        // on a node. If every stretch is dropped, the route collapses to the single "same point"
        // step.
        if (m >= 0.5)
            legs.append({street, a, b, m});
    };
    if (nodes.first() == -1) {
        addLeg(geo.edges[start.edge].street, start.pos, end.pos);
    } else {
        addLeg(geo.edges[start.edge].street, start.pos, geo.nodes[nodes.first()].pos);
        for (int k = 0; k + 1 < nodes.size(); ++k) {
            const int e = edgeBetween(geo, nodes[k], nodes[k + 1]);
            addLeg(geo.edges[e].street, geo.nodes[nodes[k]].pos, geo.nodes[nodes[k + 1]].pos);
        }
        addLeg(geo.edges[end.edge].street, geo.nodes[nodes.last()].pos, end.pos);
    }

    WalkingRoute route;
    route.start = start.pos;
    route.end = end.pos;
    if (legs.isEmpty()) {
        WalkingStep step;
        step.entrance = start.pos;
        step.instruction = QStringLiteral("起点与终点相同");
        step.points = {start.pos, start.pos};
        route.steps.append(step);
        return route;
    }

    double total = 0;
    double stepMetres = 0;
    double lastBearing = 0;
    auto finishStep = [&](WalkingStep& step, int street, const QString& turn) {
        step.distance = int(std::lround(stepMetres));
        const QString& name = geo.streets[street].name;
        const QString dir = compassWord(step.bearing);
        step.instruction = turn.isEmpty()
            ? QStringLiteral("从起点向%1出发，沿%2步行%3米").arg(dir, name).arg(step.distance)
            : QStringLiteral("%1进入%2，向%3步行%4米").arg(turn, name, dir).arg(step.distance);
        route.steps.append(step);
    };
    WalkingStep current;
    int currentStreet = -1;
    QString currentTurn;
    for (const Leg& leg : legs) {
        const double bearing = bearingDegrees(leg.from, leg.to);
        // Streets are compared by name, not index, so a street stored as several pieces stays one
        // step.
        const bool sameStreet = currentStreet >= 0 && geo.streets[leg.street].name == geo.streets[currentStreet].name;
        if (!sameStreet) {
            if (currentStreet >= 0)
                finishStep(current, currentStreet, currentTurn);
            // The turn is taken from the last stretch of the previous step to the first stretch of
            // this one.
            currentTurn = currentStreet >= 0 ? turnWord(lastBearing, bearing) : QString();
            current = WalkingStep();
            current.entrance = leg.from;
            // Rounding can give 360, for example 359.6, so the modulo folds it to 0.
            current.bearing = int(std::lround(bearing)) % 360;
            current.points = {leg.from};
            currentStreet = leg.street;
            stepMetres = 0;
        }
        current.points.append(leg.to);
        stepMetres += leg.metres;
        total += leg.metres;
        lastBearing = bearing;
    }
    finishStep(current, currentStreet, currentTurn);
    route.steps.last().instruction += QStringLiteral("，到达终点");
    route.distance = int(std::lround(total));
    // For example, 1000 m at 1.25 m/s gives 800 s.
    route.duration = int(std::lround(total / kWalkingMetresPerSecond));
    return route;
}

}  // namespace citysim
