#pragma once

#include <functional>
#include <utility>

#include "Classes/Bus/Sta2StaDetailCell.h"
#include "Classes/Bus/Sta2StaDetailViewController_New.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "tests/Bus/BusFixture.h"
#include "tools/citysim/JourneyPlanner.h"

// The simulated city's journeys: a pair of stations whose best journey changes lines, and the
// plan of a journey opened the way the rider opens it, from the solution list.
class JourneyFixture : public BusFixture {
protected:
    // Two station groups whose journeys are as `wanted` says.
    std::pair<int, int> pairWhere(const std::function<bool(const QList<citysim::Journey>&)>& wanted) const
    {
        const citysim::City& c = sim->city();
        for (int a = 0; a < c.groups.size(); ++a)
            for (int b = 0; b < c.groups.size(); ++b)
                if (a != b && wanted(citysim::planJourneys(c, a, b, 50)))
                    return {a, b};
        return {-1, -1};
    }
    std::pair<int, int> transferPair() const
    {
        return pairWhere([](const QList<citysim::Journey>& js) { return !js.isEmpty() && !js.first().direct; });
    }

    // A plan opened from the solution list's first card, once its reply is in.
    Sta2StaDetailViewController_New* openFirstPlan(const TransferPoi& start, const TransferPoi& end)
    {
        auto* list = Sta2StaSearchResultViewController::initWithTransferPoiStart(start, end);
        nav->pushViewController(list, false);
        if (!ui->pumpUntil([&] { return list->sta2sta().has_value(); }, 5000) || list->sta2sta()->solution.isEmpty())
            return nullptr;
        ui->pump(50);
        ui->tap(list->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        auto* plan = dynamic_cast<Sta2StaDetailViewController_New*>(nav->topViewController());
        if (!plan || !ui->pumpUntil([&] { return plan->transferType() != 0; }, 5000))
            return nullptr;
        ui->pump(50);
        return plan;
    }

    QString rowText(Sta2StaDetailViewController_New* plan, int section, int row)
    {
        auto* cell
            = dynamic_cast<Sta2StaDetailCell*>(plan->tableView()->cellForRowAtIndexPath(IndexPath{section, row}));
        return cell ? cell->labelLineName->text() : QStringLiteral("<none>");
    }

    QString name(int group) const { return sim->city().groups[group].name; }

    TransferPoi station(int group) const
    {
        TransferPoi poi;
        poi.setType(TransferPoi::BusStation);
        poi.name = name(group);
        return poi;
    }

    // A place of the map at the first stop of the station, moved east by `eastDegrees`.
    TransferPoi placeBy(int group, const QString& label, double eastDegrees = 0) const
    {
        const citysim::City& c = sim->city();
        int stop = 0;
        while (c.stops[stop].group != group)
            ++stop;
        TransferPoi poi;
        poi.setType(TransferPoi::MapPlace);
        poi.name = label;
        poi.pos
            = {QString::number(c.stops[stop].lon + eastDegrees, 'f', 6), QString::number(c.stops[stop].lat, 'f', 6)};
        return poi;
    }
};
