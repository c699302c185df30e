#include <QPointer>
#include <algorithm>
#include <functional>

#include "Classes/Bus/TransferSearchInputViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Services/BMKRouteSearchViewController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/testing/ManualAnimationClock.h"
#include "tests/Bus/JourneyFixture.h"

namespace {

class LeavingMapSearchTest;

struct LeavingCase {
    const char* name;
    const char* endpoint;
    // Opens the screen as the rider does, its search on that endpoint slowed and sent.
    std::function<ViewController*(LeavingMapSearchTest&)> open;
};

void PrintTo(const LeavingCase& c, std::ostream* out)
{
    *out << c.name;
}

// The real map searches against the simulated map server.
class LeavingMapSearchTest : public JourneyFixture, public ::testing::WithParamInterface<LeavingCase> {
public:
    // For the cases' openers.
    using JourneyFixture::nav;
    using JourneyFixture::rowText;
    using JourneyFixture::sim;
    using JourneyFixture::ui;

    // The next request to the endpoint answers only after a long while.
    void slowOnce(const char* endpoint)
    {
        citysim::Fault slow;
        slow.delayMs = 5000;
        slow.remaining = 1;
        sim->faults().set(QString::fromLatin1(endpoint), slow);
    }

    // A plan from a place beside a station to another station: its walk from the place is asked.
    Sta2StaDetailViewController_New* openPlanFromAPlace()
    {
        const auto [a, b] = transferPair();
        if (a < 0)
            return nullptr;
        return openFirstPlan(placeBy(a, QStringLiteral("商场"), 0.001), station(b));
    }
};

// The rider goes back while the screen's map search is on its way: it is cancelled as the screen
// starts sliding out, not once the screen is gone. Its answer is for no one, and the map client
// has few places.
TEST_P(LeavingMapSearchTest, ASearchStillOutIsCancelledAsTheScreenStartsToLeave)
{
    const LeavingCase& c = GetParam();
    QPointer<ViewController> screen = c.open(*this);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(nav->topViewController(), screen);
    ASSERT_TRUE(ui->pumpUntil([&] { return sim->faults().activeSettings().isEmpty(); }, 5000))
        << "the search was not asked";

    auto clock = std::make_unique<ManualAnimationClock>();
    ASSERT_TRUE(ui->tap(screen->navigationItem()->leftBarButtonItem()->customView()));
    clock->advance(0.1);
    EXPECT_TRUE(ui->pumpUntil(
        [&] {
            // Only the slowed request can be cancelled at the server.
            const QList<citysim::LogEntry> asked = requests(c.endpoint);
            return std::any_of(asked.begin(), asked.end(),
                               [](const citysim::LogEntry& e) { return e.verdict == QLatin1String("cancelled"); });
        },
        3000));
    EXPECT_TRUE(screen) << "gone before the check";
    clock->advance(0.5);
    clock.reset();
    EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() != screen; }));
}

// The end-point input with the places of a typed keyword on their way.
ViewController* endPointInputSearching(LeavingMapSearchTest& f)
{
    auto* home = new TransferSearchViewController();
    f.nav->setViewControllers({home}, false);
    f.ui->pump(20);
    if (!f.ui->tap(home->labelEnd()))
        return nullptr;
    f.ui->pump(50);
    f.slowOnce("place");
    // One character: one question.
    f.ui->typeText(f.sim->city().groups[3].name.left(1));
    return f.nav->topViewController();
}

// A plan from a place, its walk from the place on its way.
ViewController* planWalking(LeavingMapSearchTest& f)
{
    f.slowOnce("walking");
    return f.openPlanFromAPlace();
}

// The walking-route map opened from the plan's walk row, its route on its way.
ViewController* walkingRouteMapSearching(LeavingMapSearchTest& f)
{
    Sta2StaDetailViewController_New* plan = f.openPlanFromAPlace();
    // The walk's row, once its distance came.
    if (!plan || !f.ui->pumpUntil([&] { return f.rowText(plan, 0, 1).startsWith(QStringLiteral("步行")); }, 5000))
        return nullptr;
    f.slowOnce("walking");
    if (!f.ui->tap(plan->tableView()->cellForRowAtIndexPath(IndexPath{0, 1})))
        return nullptr;
    return dynamic_cast<BMKRouteSearchViewController*>(f.nav->topViewController());
}

INSTANTIATE_TEST_SUITE_P(Screens, LeavingMapSearchTest,
                         ::testing::Values(LeavingCase{"EndPointPlaceSearch", "place", endPointInputSearching},
                                           LeavingCase{"PlanWalks", "walking", planWalking},
                                           LeavingCase{"WalkingRouteMap", "walking", walkingRouteMapSearching}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
