/*
 * Checks the tile home screen through its pure layout and link rules (TileHomeRules) and then
 * through the live screen. The rule checks pin tile slots, tag numbering, the nearest-station bar
 * threshold and which tile addresses may be opened. The screen checks replace every screen the
 * home opens with a maker that records its opening. They also hold the nearby-station answer so
 * each case decides when the reply arrives and what it says. The last case runs the home inside
 * the launched app, where it registers itself as two of the application delegate's listeners and
 * must clear both when destroyed.
 */
#include <gtest/gtest.h>

#include "Classes/App/ScreenMakers.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Services/AppScreens.h"
#include "Classes/Services/NewHomeViewController.h"
#include "Classes/Services/TileHomeRules.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/HttpImageLoader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/testing/FakeImageLoader.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/Services/AppScreensLaunchFixture.h"
#include "tests/Services/ServiceScreenFixture.h"
#include "tests/support/ReaderTable.h"
#include "tools/citysim/CityGenerator.h"
#include "tools/citysim/CitySim.h"

#include <QImage>

namespace {

// Builds a tile of the given cell type with a fixed colour; callers clear the colour or set a
// picture when a case needs it.
HomeCell tile(int type, const char* title)
{
    HomeCell c;
    c.cellType = type;
    c.title = QString::fromUtf8(title);
    c.color = QStringLiteral("#42b7ea");
    return c;
}

TEST(TileHomeRulesTest, TheBuiltInTilesLandInTheirSlots)
{
    const QList<HomeCell> page = TileHomeRules::builtInTiles();
    // The built-in page holds exactly three tiles, whose activeType values run 3, 4, 5 in slot
    // order.
    ASSERT_EQ(page.size(), 3);
    EXPECT_EQ(page.at(0).activeType, 3);
    EXPECT_EQ(page.at(1).activeType, 4);
    EXPECT_EQ(page.at(2).activeType, 5);
    const QList<std::optional<QRectF>> frames = TileHomeRules::tileFrames(page);
    EXPECT_EQ(frames.at(0), QRectF(0, 0, 150, 102));    // big, top row
    EXPECT_EQ(frames.at(1), QRectF(155, 0, 72, 102));   // small, top row
    EXPECT_EQ(frames.at(2), QRectF(0, 107, 150, 102));  // big, second row
    // These values fit tag = 100 × (page + 1) + index: page 0, index 2 gives 102, and 203 splits
    // back into page 1, index 3.
    EXPECT_EQ(TileHomeRules::tagOf(0, 2), 102);
    EXPECT_EQ(TileHomeRules::pageOfTag(203), 1);
    EXPECT_EQ(TileHomeRules::indexOfTag(203), 3);
}

TEST(TileHomeRulesTest, SmallTilesFillEmptyBigSlotsInPairsAndAFifthBigTileHasNoSlot)
{
    // Type 1 tiles take the 150-wide big slots and type 0 tiles the 72-wide small slots. Here five
    // type 1 tiles compete for the four rows' big slots, so the fifth gets none.
    const QList<HomeCell> page{tile(0, "a"), tile(1, "B"), tile(0, "c"), tile(0, "d"), tile(0, "e"),
                               tile(1, "F"), tile(1, "G"), tile(1, "H"), tile(1, "I")};
    const QList<std::optional<QRectF>> f = TileHomeRules::tileFrames(page);
    // B is the first big tile and gets row 0's big slot. F gets row 1, each row sitting 107 below
    // the last (102 high plus a 5 gap).
    EXPECT_EQ(f.at(1), QRectF(0, 0, 150, 102));
    EXPECT_EQ(f.at(5), QRectF(0, 107, 150, 102));
    EXPECT_EQ(f.at(8), std::nullopt);
    // Small ones: the small slots of rows 0..3, in order (every big slot is taken).
    EXPECT_EQ(f.at(0), QRectF(155, 0, 72, 102));
    EXPECT_EQ(f.at(2), QRectF(155, 107, 72, 102));
    EXPECT_EQ(f.at(3), QRectF(155, 214, 72, 102));
    EXPECT_EQ(f.at(4), QRectF(155, 321, 72, 102));

    // With no big tiles, the first two small tiles share row 0's empty big slot side by side (x 0
    // and x 78). The third goes to the row's own small slot at x 155.
    const QList<std::optional<QRectF>> g = TileHomeRules::tileFrames({tile(0, "a"), tile(0, "b"), tile(0, "c")});
    EXPECT_EQ(g.at(0), QRectF(0, 0, 72, 102));
    EXPECT_EQ(g.at(1), QRectF(78, 0, 72, 102));
    EXPECT_EQ(g.at(2), QRectF(155, 0, 72, 102));
}

// A nearby-station answer holding one station at the given distance in kilometres.
Poi nearby(double km)
{
    Poi poi;
    PoiListItem item;
    item.name = QStringLiteral("江滨路");
    item.distance = km;
    poi.list.append(item);
    return poi;
}

TEST(TileHomeRulesTest, TheNearestStationBarCountsWholeMetresUnderTwoKilometres)
{
    const struct {
        double km;
        int metres;  // -1: no bar
    } cases[] = {{1.999, 1999}, {2.0, -1}, {2.5, -1}, {0.0, 0}, {0.1234, 123}, {1.0, 1000}, {-0.5, -1}};
    for (const auto& c : cases) {
        const auto bar = TileHomeRules::nearestBar(nearby(c.km));
        if (c.metres < 0) {
            EXPECT_FALSE(bar.has_value()) << c.km;
        } else {
            ASSERT_TRUE(bar.has_value()) << c.km;
            EXPECT_EQ(bar->metres, c.metres) << c.km;
        }
    }
    // An answer with no stations gives no bar rather than a zero-metre one.
    EXPECT_FALSE(TileHomeRules::nearestBar(Poi()).has_value());
    EXPECT_EQ(TileHomeRules::nearestBar(nearby(1.999))->text(), QStringLiteral("您距最近站江滨路约1999米"));
}

TEST(TileHomeRulesTest, OnlyWebPagesDialableNumbersAndPlainSchemesLeaveATile)
{
    EXPECT_EQ(TileHomeRules::telUrl(QStringLiteral("0595-96888")), QStringLiteral("tel://0595-96888"));
    EXPECT_EQ(TileHomeRules::telUrl(QStringLiteral("+86*12#")), QStringLiteral("tel://+86*12#"));
    // Spaces, ';', '/', '?', letters and the empty string all give an empty address, so the tile
    // opens nothing.
    for (const char* bad : {"", "0595 96888", "12;rm", "1/2", "12?x=1", "abc"})
        EXPECT_TRUE(TileHomeRules::telUrl(QString::fromLatin1(bad)).isEmpty()) << bad;
    EXPECT_EQ(TileHomeRules::appUrl(QStringLiteral("weixin")), QStringLiteral("weixin://"));
    for (const char* bad : {"", "a b", "x://y", "1abc", "javascript:alert(1)"})
        EXPECT_TRUE(TileHomeRules::appUrl(QString::fromLatin1(bad)).isEmpty()) << bad;
    EXPECT_EQ(TileHomeRules::webUrl(QStringLiteral("https://a.example/x")), QStringLiteral("https://a.example/x"));
    // Only http and https addresses with a host pass. A file address, a script scheme, the app's
    // own scheme and an empty host are all refused.
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "kavri://x", "http:///nohost"})
        EXPECT_TRUE(TileHomeRules::webUrl(QString::fromLatin1(bad)).isEmpty()) << bad;
}

// The home with the caller of a test.
class Home : public NewHomeViewController {
public:
    // Stands in for the scheme of the app that opened this one; the overrides below read and clear
    // it in place of the real source.
    QString caller;

protected:
    QString callerScheme() const override { return caller; }
    void clearCaller() override { caller.clear(); }
};

// A home whose tiles a test gives as its second page, as a server's tiles would look.
class TiledHome : public Home {
public:
    // refreshUI runs here, once _page holds the given tiles, so the layout is built from this
    // class's initData.
    explicit TiledHome(const QList<HomeCell>& page) : _page(page) { refreshUI(); }

protected:
    // Two pages: the built-in tiles first, then the given tiles, so the given tiles carry tags
    // from 200 up.
    QList<QList<HomeCell>> initData() const override { return {TileHomeRules::builtInTiles(), _page}; }

private:
    QList<HomeCell> _page;
};

struct TileHome : ServiceScreenFixture {
    // The screens the home opens, made as plain screens that write down their opening.
    static constexpr ScreenMakers::Screen kOpened[] = {
        ScreenMakers::Screen::LineSearch,       ScreenMakers::Screen::StationMap,
        ScreenMakers::Screen::TransferSearch,   ScreenMakers::Screen::FavouriteLines,
        ScreenMakers::Screen::NearbyStationMap,
    };
    // The maker lambdas capture this fixture, so TearDown must reset every one of them before the
    // fixture is destroyed.
    void SetUp() override
    {
        ServiceScreenFixture::SetUp();
        // Holds the answer callback instead of querying, so a case calls pending with the distance
        // it wants, as often as it wants.
        ScreenMakers::setNearbyQuery(
            [this](QObject*, double, double, ScreenMakers::NearbyAnswer answer) { pending = answer; });
        for (auto screen : kOpened) {
            ScreenMakers::setMaker(screen, [this, screen] {
                // Each opening is recorded as the screen's enum value, in order; cases compare
                // against the whole list or its last entry.
                opened.append(static_cast<int>(screen));
                return new ViewController();
            });
        }
    }
    void TearDown() override
    {
        // Clears the shared loader as well, since a case may leave its stack-allocated loader
        // installed when an assertion returns early.
        ImageLoader::setShared(nullptr);
        ScreenMakers::setNearbyQuery(nullptr);
        for (auto screen : kOpened)
            ScreenMakers::setMaker(screen, nullptr);
        ServiceScreenFixture::TearDown();
    }
    ScreenMakers::NearbyAnswer pending;
    QList<int> opened;
};

TEST_F(TileHome, TheTilesOpenTheirScreensAndTheBarFollowsTheNearestStation)
{
    auto* home = show(new Home());
    EXPECT_FALSE(home->isShowingWebPage());
    ASSERT_NE(home->scrollView(), nullptr);
    // The three built-in tiles of page 0 carry tags 100, 101 and 102.
    for (int tag : {100, 101, 102})
        ASSERT_NE(ui->findByTag(tag), nullptr) << tag;
    ASSERT_TRUE(ui->tap(ui->findByTag(101)));
    ui->pump(20);
    // Pops back to the home so the next tap reaches its tiles and not the opened screen.
    nav->popViewControllerAnimated(false);
    ui->pump(20);
    ASSERT_TRUE(ui->tap(ui->findByTag(102)));
    ui->pump(20);
    EXPECT_EQ(opened,
              (QList<int>{static_cast<int>(ScreenMakers::Screen::StationMap),
                          static_cast<int>(ScreenMakers::Screen::TransferSearch)}));

    // The home must have asked for the nearest station while it appeared, or pending would still
    // be empty.
    ASSERT_TRUE(pending);
    pending(nearby(1.999));
    EXPECT_FALSE(home->bottomView()->isHidden());
    EXPECT_EQ(home->labelNearby()->attributedText().string(), QStringLiteral("您距最近站江滨路约1999米"));
    // A second answer at exactly 2 km hides the bar again, so the bar follows every reply and not
    // only the first.
    pending(nearby(2.0));
    EXPECT_TRUE(home->bottomView()->isHidden());
}

// The tiled home as a rider who cannot see it meets it, read and pressed through QAccessible
// alone: a tile, the star and the nearest station's bar say what they are and open their screens;
// a server's picture tile says its title, or at least that it is a picture.
TEST_F(TileHome, EveryTileAndButtonSpeaksAndPressesAsATap)
{
    // With its colour cleared, the tile on the second page is a picture tile, whether or not it
    // has a title.
    HomeCell titled = tile(1, "乘车指南");
    titled.color.clear();
    HomeCell untitled = tile(0, "");
    untitled.color.clear();
    auto* home = show(new TiledHome({titled, untitled}));
    ASSERT_TRUE(pending);
    // 0.356 km is read as 356 metres, which is the text the bar row below expects.
    pending(nearby(0.356));
    ui->pump(20);
    // Builds a check that passes when the most recently opened screen is the given one.
    const auto opens = [&](ScreenMakers::Screen screen) {
        return [this, screen] { return !opened.isEmpty() && opened.last() == static_cast<int>(screen); };
    };
    const QList<ReaderTable::Row> rows{
        {QStringLiteral("线路查询"), QAccessible::Button, opens(ScreenMakers::Screen::LineSearch)},
        {QStringLiteral("站点查询"), QAccessible::Button, opens(ScreenMakers::Screen::StationMap)},
        {QStringLiteral("换乘查询"), QAccessible::Button, opens(ScreenMakers::Screen::TransferSearch)},
        {QStringLiteral("收藏"), QAccessible::Button, opens(ScreenMakers::Screen::FavouriteLines)},
        {QStringLiteral("您距最近站江滨路约356米"), QAccessible::Button, opens(ScreenMakers::Screen::NearbyStationMap)},
    };
    // The reset callback returns to the home after each press, so every row starts from the same
    // screen.
    ReaderTable::check(*ui, &window, rows, [&] {
        nav->popToViewController(home, false);
        ui->pump(20);
    });
    // Scrolls exactly one page width to reach the second page, where the two server tiles are
    // read.
    home->scrollView()->setContentOffset(QPointF(home->scrollView()->width(), 0));
    ui->pump(20);
    ReaderTable::check(
        *ui, &window,
        {{QStringLiteral("乘车指南"), QAccessible::Button}, {QStringLiteral("图片"), QAccessible::Button}}, nullptr);
}

// The back button appears only when a caller scheme is set before the screen shows. Pressing it
// clears the caller and removes the button, so it works once.
TEST_F(TileHome, TheBackButtonToTheCallerWorksOnceAndABadTokenGetsNone)
{
    auto* home = new Home();
    home->caller = QStringLiteral("partnerapp");
    show(home);
    BarButtonItem* back = home->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(ui->tap(back->customView()));
    ui->pump(20);
    EXPECT_TRUE(home->caller.isEmpty());
    EXPECT_EQ(home->navigationItem()->leftBarButtonItem(), nullptr);

    auto* other = new Home();
    // A caller with a space and "://" fails the scheme rule, so no back button is made.
    other->caller = QStringLiteral("evil app://x");
    show(other);
    EXPECT_EQ(other->navigationItem()->leftBarButtonItem(), nullptr);
}

// The screen is its pages' delegate; a swipe turns the page and opens nothing.
TEST_F(TileHome, ASwipeTurnsThePagesWhichTellTheScreen)
{
    auto* home = show(new TiledHome({tile(1, "乘车指南")}));
    ScrollView* pages = home->scrollView();
    ASSERT_NE(pages, nullptr);
    // The home itself is the page scroll view's delegate.
    EXPECT_EQ(pages->delegate(), static_cast<ScrollViewDelegate*>(home));
    // A drag of 60% of the page width to the left must settle on the second page. It must also not
    // count as a tap on a tile.
    ASSERT_TRUE(ui->swipe(pages, QPointF(-pages->width() * 0.6, 0)));
    ASSERT_TRUE(ui->pumpUntil([&] { return pages->contentOffset() == QPointF(pages->width(), 0); }, 3000));
    EXPECT_TRUE(opened.isEmpty());
}

// The picture view of a tile's slot.
ImageView* pictureOf(View* slot)
{
    // A null slot yields no children, so the function returns nullptr rather than dereferencing
    // it.
    for (View* child : slot ? slot->subviews() : QList<View*>())
        if (auto* image = qobject_cast<ImageView*>(child))
            return image;
    return nullptr;
}

// Picture tiles ask the shared loader only for http or https addresses. An icon with a colour is
// centred near the slot's top, and a tile without a colour fills its whole slot with its picture.
TEST_F(TileHome, TilesShowThePictureOfTheirAddressAndOnlyAWebOne)
{
    FakeImageLoader loader;
    ImageLoader::setShared(&loader);
    const QUrl icon(QStringLiteral("http://sim.example/image/tile_guide@2x.png"));
    const QUrl poster(QStringLiteral("https://sim.example/image/tile_poster@2x.png"));
    HomeCell coloured = tile(1, "乘车指南");
    coloured.img = icon.toString();
    HomeCell whole = tile(0, "");
    whole.color.clear();
    whole.img = poster.toString();
    HomeCell refused = tile(0, "本地");
    refused.img = QStringLiteral("file:///etc/passwd");
    show(new TiledHome({coloured, whole, refused}));

    // The second page: nothing shows until the picture is there.
    ImageView* iconView = pictureOf(ui->findByTag(200));
    // Tags 200 and 201 are the first two tiles of the second page.
    ImageView* posterView = pictureOf(ui->findByTag(201));
    ASSERT_NE(iconView, nullptr);
    ASSERT_NE(posterView, nullptr);
    EXPECT_TRUE(iconView->image().isNull());
    // The 35-point icon is centred in the 150-wide big slot: (150 − 35) / 2 = 57.5 from the left,
    // 15 from the top.
    EXPECT_EQ(iconView->frame(), QRectF((150 - 35) / 2.0, 15, 35, 35));
    EXPECT_EQ(posterView->frame(), ui->findByTag(201)->bounds());
    // The third tile's file address is never passed to the loader, so only two requests are made,
    // in tile order.
    EXPECT_EQ(loader.asked(), (QList<QUrl>{icon, poster}));  // never the file

    QImage pixels(70, 70, QImage::Format_ARGB32);
    pixels.fill(Qt::white);
    const Image picture = Image::fromQImage(pixels, 2.0);
    loader.respond(icon, picture);
    EXPECT_EQ(iconView->image(), picture);
    // A failed load leaves the picture empty and raises nothing.
    loader.fail(poster);  // quietly nothing: the grey slot stays
    EXPECT_TRUE(posterView->image().isNull());
    ImageLoader::setShared(nullptr);
}

using GalleryTileHome = TileHome;
// Draws the home against the simulator's server with the real HTTP loader and saves screenshots of
// both pages.
TEST_F(GalleryTileHome, Picture)
{
    // The simulator's tiles, their pictures fetched from it by the real loader.
    citysim::SimOptions options;
    options.control = false;
    citysim::CitySim sim(options, std::make_shared<const citysim::City>(citysim::generateCity(7, 4, 20)));
    ASSERT_TRUE(sim.start());
    // The loader caches under the fixture's home directory, so nothing persists beyond the
    // fixture's scratch area.
    HttpImageLoader loader(nullptr, home.path() + QStringLiteral("/ImageCache"));
    ImageLoader::setShared(&loader);
    const QString images = sim.baseUrl(citysim::SimServer::Config) + QStringLiteral("image/");
    QList<HomeCell> row{tile(1, "乘车指南"), tile(0, "公交热线"), tile(0, "出租车"), tile(0, "")};
    row[0].img = images + QStringLiteral("tile_guide@2x.png");
    row[1].color = QStringLiteral("#81bd0c");
    row[1].img = images + QStringLiteral("tile_hotline@2x.png");
    row[2].color = QStringLiteral("#f48320");
    row[2].img = images + QStringLiteral("tile_taxi@2x.png");
    row[3].color.clear();
    row[3].img = images + QStringLiteral("tile_poster@2x.png");
    AreaDetail city;
    city.code = QStringLiteral("rongzhou");
    city.name = QStringLiteral("嵘洲");
    // Stores a current city in the database before the home is built, so the home starts with that
    // city saved as current.
    ASSERT_TRUE(CurrenCityDBManager().saveCity(city));
    ASSERT_TRUE(CurrenCityDBManager().updateCurrentCityWithCode(city.code));
    auto* home = show(new TiledHome(row));
    ASSERT_TRUE(pending);
    pending(nearby(0.356));
    ui->pump(30);
    ui->saveScreenshot(QStringLiteral("tile_home"));
    home->scrollView()->setContentOffset(QPointF(home->scrollView()->width(), 0));
    // Waits until each of the four second-page slots holds a loaded picture, since the HTTP loads
    // finish at their own pace.
    ASSERT_TRUE(ui->pumpUntil([&] {
        for (int tag : {200, 201, 202, 203})
            if (!pictureOf(ui->findByTag(tag)) || pictureOf(ui->findByTag(tag))->image().isNull())
                return false;
        return true;
    }));
    ui->pump(30);
    ui->saveScreenshot(QStringLiteral("tile_home_page2"));
    ImageLoader::setShared(nullptr);
}

}  // namespace

namespace {

// The tile home on the launched app's own stack, with the application delegate it listens to.
using TileHomeInTheApp = AppScreensLaunchFixture;

// In the real app the home ignores archived tiles and shows only its built-in page. It takes both
// delegate slots while alive, reacts to callers named by incoming URLs, and leaves the slots empty
// once deleted.
TEST_F(TileHomeInTheApp, OnePageOfBuiltInTilesListensToTheDelegateAndFollowsTheCaller)
{
    HomeCell stored;
    stored.cellType = 1;
    stored.title = QStringLiteral("乘车指南");
    stored.color = QStringLiteral("#42b7ea");
    // Archives two pages of tiles beforehand, so the single page seen below shows they are not
    // read back.
    HomeCell::archiveFind({{stored}, {stored}});
    kavriAppDelegate& app = launch();
    ASSERT_TRUE(reachesHome());
    UIDriver ui(app.window());
    auto* home = new NewHomeViewController();
    QPointer<NewHomeViewController> guard(home);
    app.navigationVctrl()->pushViewController(home, false);
    ui.pump(30);

    // The stored tiles are not read back: one page, the three built-in tiles.
    EXPECT_EQ(home->numberOfHomeCellPages(), 1);
    EXPECT_EQ(home->arrayCell().value(0).size(), 3);
    // No tag 200 exists because there is no second page.
    EXPECT_EQ(ui.findByTag(200), nullptr);
    EXPECT_EQ(app.locationUpdateCallbackDelegate.get(), home);
    EXPECT_EQ(app.updateCurrentCityDelegate.get(), home);

    // Another app names itself while the screen shows: the back button comes at once.
    EXPECT_EQ(home->navigationItem()->leftBarButtonItem(), nullptr);
    // An incoming URL naming a caller while the home shows adds the back button without any
    // reload.
    EXPECT_TRUE(application.openIncomingURL(QStringLiteral("kavri://wakeupid=partnerapp")));
    ui.pump(20);
    EXPECT_NE(home->navigationItem()->leftBarButtonItem(), nullptr);

    // Forgotten while the app was away: coming back takes the button away.
    application.enterBackground();
    // The caller is cleared while the app is in the background, so returning to the foreground
    // must remove the button.
    app.clearCaller();
    application.enterForeground();
    ui.pump(20);
    EXPECT_EQ(home->navigationItem()->leftBarButtonItem(), nullptr);

    // Gone: the slots it held are empty, and a later "caller" reaches nothing.
    app.navigationVctrl()->popViewControllerAnimated(false);
    ui.pump(20);
    // If popping already destroyed the home, the QPointer is null and deleting it does nothing;
    // otherwise this destroys it.
    delete guard.data();
    EXPECT_EQ(app.locationUpdateCallbackDelegate.get(), nullptr);
    EXPECT_EQ(app.updateCurrentCityDelegate.get(), nullptr);
    // After deletion the URL is still accepted, and with both slots empty nothing reaches the
    // destroyed home.
    EXPECT_TRUE(application.openIncomingURL(QStringLiteral("kavri://wakeupid=partnerapp")));
}

}  // namespace
