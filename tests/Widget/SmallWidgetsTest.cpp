/*
 * Covers the smaller widgets, each with its own screen or setup. The tests check the tappable
 * label's tap reporting and text colours, the SMS helper's texts and failure alerts, and the
 * search bar's custom icon. They also render a gallery of the common row in a notices list and
 * measure the inset label from the ink in a rendered snapshot. Tests that show alerts tap 确定 after
 * each one, so the next check counts a single visible alert.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>

#include "Classes/Widget/ClickableUIlabel.h"
#include "Classes/Widget/CommCell.h"
#include "Classes/Widget/CustomLabel.h"
#include "Classes/Widget/CustomSearchBar.h"
#include "Classes/Widget/MessageUtils.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

class LabelScreen : public ViewController, public ClickUILabelProtocol, public AlertViewDelegate {
public:
    ClickableUIlabel* label = nullptr;
    QList<long> taps;
    // Collects the tag of each reported tap, in order.
    void ClickableUIlabelTouchesWtihTag(ClickableUIlabel*, long tag) override { taps.append(tag); }

protected:
    void viewDidLoad() override
    {
        label = new ClickableUIlabel(QRectF(20, 100, 200, 30));
        label->setText(QStringLiteral("客服邮箱"));
        // Tag 1 is the value every reported tap should carry.
        label->setTag(1);
        label->setClickDelegate(this);
        view()->addSubview(label);
    }
};

}  // namespace

TEST(ClickableUIlabel, reportsATapWhereverItEnds)
{
    Window window;
    auto* screen = new LabelScreen();
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    ui.pump();
    ClickableUIlabel* label = screen->label;
    EXPECT_EQ(label->font(), Font::systemFontOfSize(18));

    const QPointF centre = UIDriver::frameInWindow(label).center();
    ui.touchDown(centre);
    // Pressing turns the text blue before any release.
    EXPECT_EQ(label->textColor(), Color::blueColor());
    ui.touchMove(centre + QPointF(0, 5));
    // The touch ends 200 points below the label yet still counts as a tap, and the colour left
    // after release is tappedColor().
    ui.touchUp(centre + QPointF(0, 200));  // slid off the label
    EXPECT_EQ(screen->taps, QList<long>{1});
    EXPECT_EQ(label->textColor(), ClickableUIlabel::tappedColor());

    // Once an origin colour is set, a full tap leaves the text blue instead of tappedColor().
    label->setOriginColor(Color::rgb(85, 92, 118));
    ASSERT_TRUE(ui.tap(label));
    EXPECT_EQ(screen->taps, (QList<long>{1, 1}));
    EXPECT_EQ(label->textColor(), Color::blueColor());
}

TEST(MessageUtils, offersTheRecommendationAndSaysTheDeviceCannotSend)
{
    Window window;
    auto* screen = new LabelScreen();
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    ui.pump();

    // defaultMessage places the name it is given between # marks inside a fixed sentence.
    EXPECT_TRUE(MessageUtils::defaultMessage(QStringLiteral("嵘洲公交"))
                    .startsWith(QStringLiteral("想知道公交开到哪个站吗？我刚安装了#嵘洲公交#，它有掌上公交站牌")));
    EXPECT_EQ(MessageUtils(screen, QStringLiteral("1路快到了")).message(), QStringLiteral("1路快到了"));
    // A null message falls back to a built-in text instead of staying empty.
    EXPECT_TRUE(MessageUtils(screen, QString()).message().contains(QStringLiteral("官方微博")));

    MessageUtils sms(screen, QString());
    // In this test environment the device cannot send SMS, so sendSMS shows one alert with that
    // message instead of a composer.
    sms.sendSMS();
    ui.pump();
    ASSERT_EQ(AlertView::visibleAlertViews().size(), 1);
    EXPECT_EQ(AlertView::visibleAlertViews().first()->message(), QStringLiteral("该设备没有短信功能!"));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("确定"))));
    ui.pump();

    // Calling the compose callback directly with the failed result shows its own alert, separate
    // from sendSMS.
    sms.messageComposeViewControllerDidFinishWithResult(MessageUtils::kMessageComposeResultFailed);
    ui.pump();
    ASSERT_EQ(AlertView::visibleAlertViews().size(), 1);
    EXPECT_EQ(AlertView::visibleAlertViews().first()->message(), QStringLiteral("短信发送失败!"));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("确定"))));
    ui.pump();
}

TEST(CustomSearchBar, showsItsOwnIcon)
{
    QPointer<CustomSearchBar> plain = new CustomSearchBar(QRectF(0, 20, 320, 40));
    CustomSearchBar* withIcon = CustomSearchBar::initWithFrame(QRectF(0, 20, 320, 40), QStringLiteral("icon_busdata"));
    // Layout runs first so the icon view already has its image and its 15 by 15 size when they are
    // read.
    withIcon->layoutIfNeeded();
    EXPECT_EQ(UIDriver::imageNameOf(withIcon->searchIconView()), QStringLiteral("icon_busdata"));
    EXPECT_EQ(withIcon->searchIconView()->size(), QSizeF(15, 15));
    // A bar built with the plain constructor has no image name.
    EXPECT_TRUE(plain->mImgStr().isEmpty());
    // Neither bar is added to a view, so both are deleted here.
    delete plain.data();
    delete withIcon;
}

namespace {

// The notices list, as the notice screen fills the common row.
class NoticeList : public ViewController, private TableViewDataSource, private TableViewDelegate {
protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("通知公告"));
        auto* table = new TableView(QRectF(0, 0, 320, 504));
        table->setBackgroundColor(Color::rgb(241, 241, 241));
        table->setSeparatorStyle(TableViewSeparatorStyle::None);
        table->setRowHeight(CommCell::kDesignHeight);
        // With the class registered, cellForRowAtIndexPath relies on dequeue handing back a
        // CommCell and does not check for null.
        table->registerClassForCellReuseIdentifier<CommCell>(QStringLiteral("CommCell"));
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }

private:
    QList<QPair<QString, QString>> rows{
        {QStringLiteral("K1路因道路施工临时改道，绕行湖滨南路"), QStringLiteral("2026-12-10 08:30")},
        {QStringLiteral("元旦假期公交线路运营时间调整"), QStringLiteral("2026-12-08 17:05")},
        {QStringLiteral("新开通BRT3号线，连接火车站与会展中心"), QStringLiteral("2026-12-01 09:00")},
        {QStringLiteral("夜1路末班车延长至凌晨一点"), QStringLiteral("2026-11-25 12:40")},
        {QStringLiteral("22路起点站迁至东湖公园北门"), QStringLiteral("2026-11-18 10:15")},
        {QStringLiteral("公交卡充值网点新增十二处"), QStringLiteral("2026-11-02 15:20")},
        {QStringLiteral("106路增加高峰时段班次"), QStringLiteral("2026-10-28 07:45")},
    };
    int numberOfRowsInSection(TableView*, int) override { return static_cast<int>(rows.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* t, const IndexPath& path) override
    {
        auto* cell = qobject_cast<CommCell*>(t->dequeueReusableCellWithIdentifier(QStringLiteral("CommCell")));
        // Uses the same 241 grey level as the table background.
        cell->setBackgroundColor(Color::white(241.0 / 255));
        cell->baseCellIcon()->setImage(Image::named(QStringLiteral("notice_icon")));
        cell->baseCellMainLabel()->setText(rows[path.row].first);
        cell->baseCellAssLabel()->setText(rows[path.row].second);
        cell->accessIconView()->setImage(Image::named(QStringLiteral("comm_arrow_more_icon")));
        // Only the last row hides its bottom line, so no line hangs below the list.
        cell->bottomline()->setHidden(path.row == rows.size() - 1);
        return cell;
    }
};

}  // namespace

TEST(GalleryCommCell, NoticeList)
{
    Window window;
    window.setRootViewController(NavigationController::initWithRootViewController(new NoticeList()));
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    ui.pump();
    // A title from the middle of the list must be found on screen before the screenshot is saved.
    EXPECT_TRUE(ui.findByText(QStringLiteral("元旦假期公交线路运营时间调整")));
    ui.saveScreenshot(QStringLiteral("comm_cell_list"));
}

namespace {

// Columns of the label (in points) that hold dark ink, drawn black on white at 2 px a point.
QList<int> inkedColumns(UIDriver& ui, Label* label)
{
    const QImage shot = ui.snapshot(label);
    QList<int> columns;
    // Scans each pixel column top to bottom and stops at the first dark pixel. Dividing by 2 turns
    // pixels into points. Because columns arrive in ascending order, comparing with the last entry
    // merges the two pixel columns of one point: pixels 40 and 41 add point 20 only once.
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (shot.pixelColor(x, y).lightness() < 128) {
                if (columns.isEmpty() || columns.last() != x / 2)
                    columns.append(x / 2);
                break;
            }
    return columns;
}

}  // namespace

TEST(CustomLabel, TextKeepsTwentyPointsClearAtTheLeftAndStaysInside)
{
    Window window;
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    window.setBackgroundColor(Color::whiteColor());
    const struct {
        TextAlignment alignment;
        double inkCentre;  // where the middle of the text's ink falls, in points
    } cases[] = {{TextAlignment::Left, -1}, {TextAlignment::Center, 110}, {TextAlignment::Right, -1}};
    for (const auto& c : cases) {
        auto* label = new CustomLabel(QRectF(0, 100, 200, 30));
        label->setText(QStringLiteral("嵘洲站"));
        label->setTextAlignment(c.alignment);
        window.addSubview(label);
        ui.pump();
        const QList<int> ink = inkedColumns(ui, label);
        ASSERT_FALSE(ink.isEmpty());
        // For every alignment, the ink starts at least 20 points in and ends inside the 200-point
        // width. Left-aligned text must also start within 4 points of that inset.
        EXPECT_GE(ink.first(), 20);
        EXPECT_LT(ink.last(), 200);
        if (c.alignment == TextAlignment::Left) {
            EXPECT_LT(ink.first(), 24);
        }
        if (c.inkCentre > 0) {
            EXPECT_NEAR((ink.first() + ink.last()) / 2.0, c.inkCentre, 2);
        }
        // Each label is deleted before the next one is added, so each snapshot holds only one
        // label.
        delete label;
    }
    // textRect drops 20 points from the left and from the width: x 5 becomes 25, and width 100
    // becomes 80.
    EXPECT_EQ(CustomLabel::textRect(QRectF(5, 6, 100, 30)), QRectF(25, 6, 80, 30));
}
