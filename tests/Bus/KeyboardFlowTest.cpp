#include <functional>
#include <optional>

#include "Classes/Bus/Bus2StationSubViewController.h"
#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/LineSearchInputViewController.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Classes/Bus/Sta2StaDetailViewController_New.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Classes/Bus/StaSelectSubTableViewController.h"
#include "Classes/Bus/StaSelectViewController.h"
#include "Classes/Bus/TransferSearchInputViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Widget/CustomSearchBar.h"
#include "Classes/Widget/CustomiziedAlertForIOS7.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/PointAnnotation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/testing/AccessibilityProbe.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/Bus/BusFixture.h"
#include "tests/Services/AppScreensLaunchFixture.h"

namespace {

// The flows cross threads and the simulator; a wait ends as soon as what it waits for holds.
constexpr int kWaitMs = 20000;

// The rider's main roads through the launched app against the simulated city, with the keys of
// the desktop keyboard alone: no touch, no wheel, no screen reader's press. The rider watches the
// ring, which the tests read as a screen reader hears the focus.
class KeyboardFlowTest : public AppScreensLaunchFixture {
protected:
    void TearDown() override
    {
        ui.reset();
        AppScreensLaunchFixture::TearDown();
    }

    // The launched app on its home screen with the city's static data imported (its checksum
    // stored: the app says its data is new from the start, before it has asked for any); none
    // when it never came.
    TransferSearchViewController* openHome()
    {
        kavriAppDelegate& app = launch();
        ui = std::make_unique<UIDriver>(app.window());
        const auto imported = [this] {
            const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
            return city && city->static_data_md5 == sim->city().staticDocumentMd5();
        };
        if (!reachesHome() || !TestSupport::waitUntil(imported, 10000))
            return nullptr;
        return dynamic_cast<TransferSearchViewController*>(topScreen());
    }

    AccessibilityProbe probe() const { return AccessibilityProbe(delegate->window()); }
    bool isFocused(View* view) const
    {
        QAccessibleInterface* focused = probe().focused();
        return view && focused && focused == probe().nodeOf(view);
    }
    // Presses `key` until the ring is where `there` says; false when it never gets there.
    bool pressUntil(Qt::Key key, const std::function<bool()>& there, int most = 80)
    {
        for (int i = 0; i < most && !there(); ++i)
            ui->pressKey(key);
        return there();
    }
    bool tabOnto(View* view)
    {
        return pressUntil(Qt::Key_Tab, [&] { return isFocused(view); });
    }
    bool tabOnto(const QString& name)
    {
        return pressUntil(Qt::Key_Tab, [&] { return probe().focusedName() == name; });
    }

    template <class Screen>
    Screen* waitForTop(const std::function<bool(Screen*)>& ready = nullptr)
    {
        Screen* screen = nullptr;
        ui->pumpUntil(
            [&] {
                screen = dynamic_cast<Screen*>(topScreen());
                return screen && (!ready || ready(screen));
            },
            kWaitMs);
        return screen && (!ready || ready(screen)) ? screen : nullptr;
    }

    // The line search from the home screen, its field taking the keys.
    LineSearchInputViewController* openLineSearch()
    {
        if (!tabOnto(QStringLiteral("线路查询")))
            return nullptr;
        ui->pressKey(Qt::Key_Return);
        return waitForTop<LineSearchInputViewController>(
            [](LineSearchInputViewController* s) { return s->searchBar()->searchField()->isFirstResponder(); });
    }

    std::unique_ptr<UIDriver> ui;
};

// "路" is in every line's name: Return in the search opens the line chooser. It takes the focus,
// the arrows move its choice, Escape leaves it as it is (it has no cancel) and Return confirms.
TEST_F(KeyboardFlowTest, TheLineChooserTakesTheFocusTheArrowsMoveItsChoiceAndReturnConfirms)
{
    ASSERT_NE(openHome(), nullptr);
    ASSERT_NE(openLineSearch(), nullptr);
    ui->typeText(QStringLiteral("路"));
    ui->pressKey(Qt::Key_Return);
    StaSelectViewController* screen
        = waitForTop<StaSelectViewController>([](StaSelectViewController* s) { return s->lineChooser() != nullptr; });
    ASSERT_NE(screen, nullptr);
    CustomiziedAlertForIOS7* chooser = screen->lineChooser();
    ASSERT_GE(chooser->dataArray().size(), 3);
    ASSERT_TRUE(ui->pumpUntil([&] { return isFocused(chooser->confirmButton()); }));
    ui->pressKey(Qt::Key_Escape);
    ui->pressKey(Qt::Key_Up);
    ASSERT_EQ(screen->lineChooser(), chooser);
    EXPECT_EQ(chooser->currentIndex(), 0);
    ui->pressKey(Qt::Key_Down);
    ui->pressKey(Qt::Key_Down);
    ui->pressKey(Qt::Key_Up);
    EXPECT_EQ(chooser->currentIndex(), 1);
    EXPECT_TRUE(isFocused(chooser->confirmButton()));
    const QString picked = chooser->dataArray().at(1);
    EXPECT_EQ(probe().focused()->text(QAccessible::Value), picked);
    ui->pressKey(Qt::Key_Return);
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->lineChooser() == nullptr && screen->title() == picked; }, kWaitMs));
    EXPECT_EQ(requests("search/line.json").last().param(QStringLiteral("query")), picked);
}

}  // namespace
