/*
 * Drives the in-app web screen and the city tile home against a small HTTP server on loopback,
 * checking back and forward history, refusal of other schemes and fit-to-width zoom. TwoPages
 * serves the pages from its own thread for the life of one test; each test builds it before
 * pushing a screen, and it stops when the test returns. The WebPageScreen fixture makes a window
 * with a navigation stack and a UIDriver. Its loaded helper pumps events until the web view has
 * stopped loading at an expected path. Loading is asynchronous, so every check on buttons or zoom
 * comes after such a wait.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <thread>

#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Services/NewHomeViewController.h"
#include "Classes/Services/WebViewController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/WebView.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// Two pages on loopback that link to each other, and a wide one.
class TwoPages {
public:
    // Routes are registered before the server binds; the system picks a free port, which url()
    // then puts into each address.
    TwoPages()
    {
        // Builds one page whose link is a 60 px block at the very top of a margin-free body. That
        // is what lets the tests hit it with a tap at (60, 30): 30 is half the link's height, and
        // 60 is past its 12 px left padding.
        auto page = [](const char* title, const char* link, const char* text) {
            return std::string("<!doctype html><html><head><meta charset='utf-8'><title>") + title
                + "</title><style>body{margin:0;font-family:sans-serif;background:#fff}"
                  "a{display:block;height:60px;line-height:60px;font-size:20px;padding-left:12px}"
                  "p{padding:0 12px;font-size:16px;color:#444}</style></head><body><a href='"
                + link + "'>" + text + "</a><p>嵘洲公交 · " + title + "</p></body></html>";
        };
        // The handlers capture page by value, since they run on the server thread after the
        // constructor has returned.
        _server.Get("/one", [=](const httplib::Request&, httplib::Response& res) {
            res.set_content(page("线路公告", "/two", "查看下一页"), "text/html; charset=utf-8");
        });
        _server.Get("/two", [=](const httplib::Request&, httplib::Response& res) {
            res.set_content(page("第二页", "/one", "回到上一页"), "text/html; charset=utf-8");
        });
        // A page laid out for a desktop screen, three times the phone's width.
        _server.Get("/wide", [](const httplib::Request&, httplib::Response& res) {
            // The 960 px div is the width the zoom tests divide by to get the expected scale.
            res.set_content("<!doctype html><html><head><meta charset='utf-8'><title>时刻表</title></head>"
                            "<body style='margin:0'><div style='width:960px;height:200px;background:#e1e1e1'>"
                            "</div></body></html>",
                            "text/html; charset=utf-8");
        });
        // bind_to_any_port returns the chosen port and must come before listen_after_bind, which
        // blocks until stop() is called and so gets its own thread.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Waiting here means a test's first request cannot reach a server that is not yet
        // accepting.
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TwoPages()
    {
        // stop() must come first; join() alone would wait forever on the blocked listen loop.
        _server.stop();
        _thread.join();
    }
    QString url(const char* path) const
    {
        // Gives an absolute loopback address for a path such as "/one", with the bound port
        // between host and path.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(_port).arg(QLatin1String(path));
    }

private:
    // Used from two threads: the listening thread runs it, and the test thread calls is_running
    // and stop on it.
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};

struct WebPageScreen : ::testing::Test {
    // A skip in SetUp ends setup and skips the body, but TearDown still runs, and there the resets
    // of the still-null pointers do nothing.
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "Qt WebEngine's own code trips AddressSanitizer; the normal build runs this test";
#endif
        // Fails rather than skips, so a build without the engine shows up as a failure here.
        if (!WebView::isEngineAvailable())
            GTEST_FAIL() << "the browser engine module could not be loaded";
        home = std::make_unique<TestSupport::ScopedAppHome>();
        window = std::make_unique<Window>();
        // The stack's root is a blank controller, and each test pushes the screen under test on
        // top of it.
        nav = NavigationController::initWithRootViewController(new ViewController());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // The driver keeps the raw window pointer, which is why TearDown resets it before the
        // window.
        ui = std::make_unique<UIDriver>(window.get());
    }
    void TearDown() override
    {
        ui.reset();
        window.reset();
        home.reset();
    }
    // Pumps events for up to 20000 ms until the view has stopped loading and its URL ends with
    // suffix. Requiring both means a URL that has changed while still loading does not count. It
    // returns false on timeout, so callers wrap it in ASSERT_TRUE.
    bool loaded(WebViewController* page, const char* suffix)
    {
        return ui->pumpUntil(
            [&] {
                return !page->webView()->isLoading() && page->webView()->currentURL().endsWith(QLatin1String(suffix));
            },
            20000);
    }

    // Made only when the test runs (not under AddressSanitizer, where it is skipped).
    std::unique_ptr<TestSupport::ScopedAppHome> home;
    std::unique_ptr<Window> window;
    NavigationController* nav = nullptr;
    std::unique_ptr<UIDriver> ui;
};

TEST_F(WebPageScreen, BackAndForwardFollowTheHistory)
{
    TwoPages server;
    auto* page = WebViewController::initWithStrUrl(server.url("/one"), QStringLiteral("公告"));
    nav->pushViewController(page, false);
    ASSERT_TRUE(loaded(page, "/one"));
    // A fresh view has no history either way, so both arrows start disabled.
    EXPECT_FALSE(page->buttonGoBack()->isEnabled());
    EXPECT_FALSE(page->buttonGoForward()->isEnabled());
    EXPECT_NE(ui->findByText(QStringLiteral("公告")), nullptr);
    // Disabled, the two arrows are drawn faded.
    EXPECT_LT(page->buttonGoBack()->imageView()->alpha(), 1.0);
    EXPECT_LT(page->buttonGoForward()->imageView()->alpha(), 1.0);

    // Lets the page lay out before the tap, so the link is where its CSS puts it.
    ui->pump(400);
    // (60, 30) is the middle of the first page's link, converted out of the web view's own
    // coordinates for the driver's tap.
    ASSERT_TRUE(ui->tapAt(page->webView()->convertPointToView(QPointF(60, 30), nullptr)));
    ASSERT_TRUE(loaded(page, "/two"));
    // The buttons are read only after a further short pump once the load has finished.
    ui->pump(50);
    EXPECT_TRUE(page->buttonGoBack()->isEnabled());
    EXPECT_FALSE(page->buttonGoForward()->isEnabled());

    EXPECT_EQ(page->buttonGoBack()->imageView()->alpha(), 1.0);

    ASSERT_TRUE(ui->tap(page->buttonGoBack()));
    ASSERT_TRUE(loaded(page, "/one"));
    ui->pump(50);
    // Back at the first of two pages: back is off and forward is on, and each arrow's alpha
    // follows its enabled state.
    EXPECT_FALSE(page->buttonGoBack()->isEnabled());
    EXPECT_TRUE(page->buttonGoForward()->isEnabled());
    EXPECT_LT(page->buttonGoBack()->imageView()->alpha(), 1.0);
    EXPECT_EQ(page->buttonGoForward()->imageView()->alpha(), 1.0);

    ASSERT_TRUE(ui->tap(page->buttonGoForward()));
    ASSERT_TRUE(loaded(page, "/two"));
    ui->pump(50);
    EXPECT_TRUE(page->buttonGoBack()->isEnabled());
    EXPECT_FALSE(page->buttonGoForward()->isEnabled());
}

// A page made for a wide screen is zoomed out to the phone's width; one that fits stays as it is.
TEST_F(WebPageScreen, PagesAreScaledToFitTheView)
{
    TwoPages server;
    auto* page = WebViewController::initWithStrUrl(server.url("/wide"), QStringLiteral("时刻表"));
    nav->pushViewController(page, false);
    ASSERT_TRUE(loaded(page, "/wide"));
    // The expected zoom is the view's width over the 960 px width of the wide page's div.
    const double fit = page->webView()->width() / 960;
    // Zoom is applied after the load completes, so the test waits for it to drop below 1.
    ASSERT_TRUE(ui->pumpUntil([&] { return page->webView()->pageZoom() < 1.0; }, 10000));
    EXPECT_NEAR(page->webView()->pageZoom(), fit, 0.02);

    // Loading into the same view checks that a page which fits gets zoom 1 rather than keeping the
    // previous page's zoom.
    page->webView()->loadRequest(server.url("/one"));
    ASSERT_TRUE(loaded(page, "/one"));
    ui->pump(300);
    EXPECT_DOUBLE_EQ(page->webView()->pageZoom(), 1.0);
}

TEST_F(WebPageScreen, OtherSchemesNeverLoad)
{
    // A file URL is refused before any load: the view keeps an empty URL and no history, so this
    // test needs no server.
    auto* page = WebViewController::initWithStrUrl(QStringLiteral("file:///etc/hostname"), QStringLiteral("微博"));
    nav->pushViewController(page, false);
    ui->pump(200);
    EXPECT_TRUE(page->webView()->currentURL().isEmpty());
    EXPECT_FALSE(page->buttonGoBack()->isEnabled());
}

// Saves a city whose web address is wap and makes it current, so a new tile home reads it. A fatal
// failure in these ASSERTs returns only from this helper.
void storeCity(const QString& wap)
{
    AreaDetail city;
    city.code = QStringLiteral("rongzhou");
    city.name = QStringLiteral("嵘洲");
    city.wap = wap;
    ASSERT_TRUE(CurrenCityDBManager().saveCity(city));
    ASSERT_TRUE(CurrenCityDBManager().updateCurrentCityWithCode(city.code));
}

// The tile home of a city whose web address is the server's `path`, once that page has loaded.
NewHomeViewController* showTileHome(WebPageScreen& test, const TwoPages& server, const char* path)
{
    storeCity(server.url(path));
    auto* home = new NewHomeViewController();
    test.nav->pushViewController(home, false);
    // Waits for the web page, not the tiles, to be showing and loaded at path. The helper returns
    // a pointer, so it reports a timeout as null and leaves the ASSERT to the caller.
    const bool loaded = test.ui->pumpUntil(
        [&] {
            return home->isShowingWebPage() && !home->webView()->isLoading()
                && home->webView()->currentURL().endsWith(QLatin1String(path));
        },
        20000);
    return loaded ? home : nullptr;
}

TEST_F(WebPageScreen, ACityWithAWebAddressShowsOnlyThatPageOnTheTileHome)
{
    TwoPages server;
    NewHomeViewController* home = showTileHome(*this, server, "/one");
    ASSERT_NE(home, nullptr);
    // With a web address the home builds no tile scroll view, and no view tagged 100 is found.
    EXPECT_EQ(home->scrollView(), nullptr);
    EXPECT_EQ(ui->findByTag(100), nullptr);
    ui->pump(300);
    ui->saveScreenshot(QStringLiteral("tile_home_web"));
}

// The city's page is zoomed out to the phone's width like the in-app page, and the screen hears of
// its loads.
TEST_F(WebPageScreen, TheTileHomesPageIsScaledToFitAndTellsTheScreen)
{
    TwoPages server;
    NewHomeViewController* home = showTileHome(*this, server, "/wide");
    ASSERT_NE(home, nullptr);
    // The home must be its own web view's delegate to hear of the page's loads.
    EXPECT_EQ(home->webView()->delegate(), static_cast<WebViewDelegate*>(home));
    const double fit = home->webView()->width() / 960;
    ASSERT_TRUE(ui->pumpUntil([&] { return home->webView()->pageZoom() < 1.0; }, 10000));
    EXPECT_NEAR(home->webView()->pageZoom(), fit, 0.02);
}

using GalleryWebPage = WebPageScreen;
// Saves a screenshot of the loaded first page; apart from the load it checks nothing.
TEST_F(GalleryWebPage, Picture)
{
    TwoPages server;
    auto* page = WebViewController::initWithStrUrl(server.url("/one"), QStringLiteral("微博"));
    nav->pushViewController(page, false);
    ASSERT_TRUE(loaded(page, "/one"));
    ui->pump(400);
    ui->saveScreenshot(QStringLiteral("web_page"));
}

}  // namespace
