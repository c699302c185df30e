// Pictures of the layer's pieces as the screens will use them: a station strip with vertical
// names and a choice panel caught while it pops in.

#include <gtest/gtest.h>

#include "tests/Platform/UI/PopIn.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/KeyframeAnimation.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TouchLabel.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/ManualAnimationClock.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// The darker blue fills the plate of the requested station and the choice panel's card; the
// lighter blue fills the road under the stations before it.
const Color kBlue = Color::fromHex(QStringLiteral("#0072bb"));
const Color kLightBlue = Color::fromHex(QStringLiteral("#42b7ea"));

// Builds a line screen: a bold heading, a grey info line, and a white scroll strip with one column
// 56 points wide for each station.
class StripScreen : public ViewController {
protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("K1路"));
        view()->setBackgroundColor(Color::rgb(241, 241, 241));
        auto* head = new Label(QRectF(15, 12, 290, 24));
        head->setText(QStringLiteral("开往 火车站(北广场)"));
        head->setFont(Font::boldSystemFontOfSize(17));
        view()->addSubview(head);
        auto* info = new Label(QRectF(15, 38, 290, 20));
        info->setText(QStringLiteral("首班 6:00  末班 22:30  最近一辆距离 2 站"));
        info->setFont(Font::systemFontOfSize(13));
        info->setTextColor(Color::rgb(110, 110, 110));
        view()->addSubview(info);

        const QStringList names{QStringLiteral("客运中心"), QStringLiteral("人民路口"), QStringLiteral("市政府"),
                                QStringLiteral("中山公园(东门)"), QStringLiteral("百货大楼"),
                                QStringLiteral("火车站(北广场)")};
        auto* strip = new ScrollView(QRectF(0, 76, 320, 260));
        strip->setBackgroundColor(Color::whiteColor());
        // Six names give a content width of 336 points, wider than the 320-point strip, so the
        // strip scrolls sideways.
        strip->setContentSize(QSizeF(56 * names.size(), 260));
        view()->addSubview(strip);
        // Stations with an index below this one get the light-blue road; the station at this index
        // gets a bold white name on a blue plate. With 3, stations 0 to 2 are light blue and
        // 中山公园(东门) is the highlighted one.
        const int requested = 3;
        for (int i = 0; i < names.size(); ++i) {
            const double x = 56 * i;
            auto* road = new View(QRectF(x, 40, 56, 22));
            road->setBackgroundColor(i < requested ? kLightBlue : Color::rgb(150, 200, 120));
            strip->addSubview(road);
            auto* number = new Label(QRectF(18, 1, 20, 20));
            // Pads the number to two digits, so index 0 shows "01".
            number->setText(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
            number->setFont(Font::systemFontOfSize(13));
            number->setTextColor(Color::whiteColor());
            number->setTextAlignment(TextAlignment::Center);
            road->addSubview(number);
            // The name is set to vertical text and sized to fit before the plate is made, because
            // the plate's frame comes from the fitted frame: 8 points wider on each side and 10
            // taller at each end.
            auto* name = new TouchLabel(QRectF(x + 18.5, 82, 20, 108));
            name->setVerticalText(true);
            name->setText(names[i]);
            name->setTag(i);
            name->setFont(i == requested ? Font::boldSystemFontOfSize(15) : Font::systemFontOfSize(15));
            name->setTextColor(i == requested ? Color::whiteColor() : Color::rgb(50, 50, 50));
            name->sizeToFit();
            auto* plate = new View(QRectF(name->x() - 8, name->y() - 10, name->width() + 16, name->height() + 20));
            plate->setBackgroundColor(i == requested ? kBlue : Color::rgb(236, 242, 247));
            plate->setCornerRadius(6);
            // The plate is added before the name so that the name draws on top of it.
            strip->addSubview(plate);
            strip->addSubview(name);
        }
        // Sits above the road of the second column (x 56 + 8), marking a bus at that station.
        auto* bus = new Label(QRectF(56 * 1 + 8, 14, 40, 20));
        bus->setText(QStringLiteral("1辆到达"));
        bus->setFont(Font::systemFontOfSize(9));
        bus->setTextColor(Color::fromHex(QStringLiteral("#db2e2e")));
        bus->setTextAlignment(TextAlignment::Center);
        strip->addSubview(bus);
    }
};

// The single-choice panel of the line screens: a blue card with a list and "确定".
class ChoiceScreen : public ViewController, private TableViewDataSource {
public:
    // Stays null until showPanel runs; the test reads it only after that call.
    View* panel = nullptr;

protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("线路查询"));
        view()->setBackgroundColor(Color::rgb(241, 241, 241));
        for (int i = 0; i < 4; ++i) {
            auto* row = new Label(QRectF(15, 12 + 44 * i, 290, 44));
            row->setText(QStringLiteral("K%1路").arg(i + 1));
            view()->addSubview(row);
        }
    }

public:
    // Needs the screen's view to be in a window already, since the veil and panel are added to the
    // window and not to the view. The veil covers the whole window with black at 35% alpha.
    void showPanel()
    {
        Window* window = view()->window();
        auto* veil = new View(window->bounds());
        veil->setBackgroundColor(Color::blackColor().withAlpha(0.35));
        window->addSubview(veil);
        panel = new View(QRectF(60, 109, 200, 250));
        panel->setBackgroundColor(kBlue);
        panel->setCornerRadius(4);
        // The table is inset 3 points and is 197 tall, so it ends at y 200, where the button
        // starts.
        auto* table = new TableView(QRectF(3, 3, 194, 197));
        table->setRowHeight(44);
        table->setDataSource(this);
        panel->addSubview(table);
        auto* ok = new Button(QRectF(0, 200, 200, 50));
        ok->setTitle(QStringLiteral("确定"));
        ok->setTitleColor(Color::whiteColor());
        panel->addSubview(ok);
        veil->addSubview(panel);
    }

private:
    // Three choices; the first is drawn blue with a checkmark as the one already picked.
    int numberOfRowsInSection(TableView*, int) override { return 3; }
    TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath& path) override
    {
        auto* cell = new TableViewCell();
        const QStringList choices{QStringLiteral("K1路 开往 火车站"), QStringLiteral("K1路 开往 客运中心"),
                                  QStringLiteral("K1路区间")};
        cell->textLabel()->setText(choices[path.row]);
        cell->textLabel()->setFont(Font::systemFontOfSize(15));
        cell->textLabel()->setTextColor(path.row == 0 ? Color::blueColor() : Color::blackColor());
        if (path.row == 0)
            cell->setAccessoryType(TableViewCellAccessoryType::Checkmark);
        return cell;
    }
};

}  // namespace

TEST(GalleryVerticalLabel, Picture)
{
    Window window;
    // Wrapping the screen in a navigation controller gives it the bar that shows its title.
    window.setRootViewController(NavigationController::initWithRootViewController(new StripScreen()));
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    // Pumping once lets the screen load and lay out before the picture is taken; an empty result
    // from saveScreenshot means no picture was saved.
    ui.pump();
    EXPECT_FALSE(ui.saveScreenshot(QStringLiteral("vertical_label_strip")).isEmpty());
}

TEST(GalleryScaledDialog, Picture)
{
    Window window;
    auto* screen = new ChoiceScreen();
    window.setRootViewController(NavigationController::initWithRootViewController(screen));
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    ui.pump();
    // Called after the first pump so that the view is already in the window.
    screen->showPanel();
    ui.pump();
    // The clock is made before the animation is added, so the test sets the animation's time
    // itself and the picture shows one fixed moment; the scale is checked within 0.02 before the
    // picture is saved.
    ManualAnimationClock clock;
    screen->panel->addScaleAnimation(popIn());
    clock.advance(0.2);  // at the key frame 1.1
    EXPECT_NEAR(screen->panel->presentationTransform().scaleX, 1.1, 0.02);
    EXPECT_FALSE(ui.saveScreenshot(QStringLiteral("choice_panel_popping_in")).isEmpty());
}
