#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QImage>
#include <QUrl>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/WebView.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// Pages on 127.0.0.1 and a free port; records the paths asked for.
class PageServer {
public:
    explicit PageServer(std::map<std::string, std::string> pages) : _pages(std::move(pages))
    {
        _server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(_mutex);
            _paths.push_back(req.path);
            auto it = _pages.find(req.path);
            if (it == _pages.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "text/html; charset=utf-8");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PageServer()
    {
        _server.stop();
        _thread.join();
    }
    QString url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(_port).arg(QLatin1String(path)); }
    int count(const std::string& path) const
    {
        std::lock_guard lock(_mutex);
        return static_cast<int>(std::count(_paths.begin(), _paths.end(), path));
    }

private:
    std::map<std::string, std::string> _pages;
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::vector<std::string> _paths;
};

// Links as blocks 60 points high, one under the other from the top of the page.
std::string page(const std::string& title, const std::string& links)
{
    return "<!doctype html><html><head><meta charset='utf-8'><title>" + title
        + "</title><style>body{margin:0;font-family:sans-serif}"
          "a{display:block;height:60px;line-height:60px;font-size:20px;padding-left:12px}</style></head><body>"
        + links + "<p>" + title + "</p></body></html>";
}

class LoadLog : public QObject, public WebViewDelegate {
public:
    int started = 0;
    int finished = 0;
    QList<WebError> failures;
    void webViewDidStartLoad(WebView*) override { ++started; }
    void webViewDidFinishLoad(WebView*) override { ++finished; }
    void webViewDidFailLoadWithError(WebView*, const WebError& error) override { failures.append(error); }
};

// Any URL the desktop would be asked to open lands here instead.
class DesktopOpens : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
    DesktopOpens()
    {
        for (const char* scheme : {"mailto", "kavri", "file", "tel", "ftp", "http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~DesktopOpens() override
    {
        for (const char* scheme : {"mailto", "kavri", "file", "tel", "ftp", "http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// The engine's sandbox switch (it refuses to run as root, as CI does) is set by the tests' main,
// before any thread starts: changing the environment here would race the workers reading it.
struct WebViewFixture : ::testing::Test {
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "Qt WebEngine's own code trips AddressSanitizer (a new/delete type mismatch inside "
                        "libQt6WebEngineCore); the normal build runs this test";
#endif
        if (!WebView::isEngineAvailable())
            GTEST_FAIL() << "the browser engine module could not be loaded";
        window = std::make_unique<Window>();
        web = new WebView(QRectF(0, 64, 320, 504));
        web->setDelegate(&log);
        window->addSubview(web);
        window->makeKeyAndVisible();
        driver = std::make_unique<UIDriver>(window.get());
    }
    void TearDown() override
    {
        driver.reset();
        window.reset();
    }

    LoadLog log;
    std::unique_ptr<Window> window;
    WebView* web = nullptr;
    std::unique_ptr<UIDriver> driver;
};

}  // namespace

TEST_F(WebViewFixture, loadsALoopbackPageFollowsALinkAndKeepsHistory)
{
    UIDriver& ui = *driver;
    PageServer server({{"/", page("首页", "<a id='next' href='/second'>下一页</a>")},
                       {"/second", page("第二页", "<a href='/'>回首页</a>")}});
    EXPECT_FALSE(web->canGoBack());

    web->loadRequest(server.url("/"));
    ASSERT_TRUE(ui.pumpUntil([&] { return log.finished == 1; }, 20000));
    EXPECT_EQ(log.started, 1);
    EXPECT_TRUE(log.failures.isEmpty());
    EXPECT_EQ(web->title(), QStringLiteral("首页"));
    EXPECT_FALSE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());
    EXPECT_FALSE(web->isLoading());

    // The rider taps the link (laid out a moment after the page has loaded).
    ui.pump(500);
    ASSERT_TRUE(ui.tapAt(QPointF(60, 64 + 30)));
    ASSERT_TRUE(ui.pumpUntil([&] { return log.finished == 2; }, 20000));
    EXPECT_TRUE(web->currentURL().endsWith(QLatin1String("/second")));
    EXPECT_EQ(server.count("/second"), 1);
    EXPECT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());

    web->goBack();
    ASSERT_TRUE(ui.pumpUntil([&] { return log.finished == 3; }, 20000));
    EXPECT_EQ(web->title(), QStringLiteral("首页"));
    EXPECT_TRUE(web->canGoForward());
    web->goForward();
    ASSERT_TRUE(ui.pumpUntil([&] { return log.finished == 4; }, 20000));
    EXPECT_EQ(web->title(), QStringLiteral("第二页"));
    const int asked = server.count("/second");
    web->reload();
    ASSERT_TRUE(ui.pumpUntil([&] { return log.finished == 5; }, 20000));
    EXPECT_EQ(server.count("/second"), asked + 1);
    EXPECT_TRUE(log.failures.isEmpty());

    // A page that is not there fails.
    web->loadRequest(QStringLiteral("http://127.0.0.1:1/"));
    ASSERT_TRUE(ui.pumpUntil([&] { return !log.failures.isEmpty(); }, 20000));
    EXPECT_NE(log.failures.first().code, WebError::UnsupportedURL);
}

TEST_F(WebViewFixture, aDragScrollsThePageAndSelectsNothingWhileATapStillFollowsALink)
{
    UIDriver& ui = *driver;
    std::string rows;
    for (int i = 0; i < 40; ++i)
        rows += "<a href='/row" + std::to_string(i) + "'>第" + std::to_string(i) + "行</a>";
    PageServer server({{"/long", page("长页", rows)}, {"/row0", page("第0行", "")}, {"/row1", page("第1行", "")}});
    web->loadRequest(server.url("/long"));
    ASSERT_TRUE(ui.pumpUntil([&] { return log.finished == 1; }, 20000));
    ui.pump(500);
    EXPECT_EQ(web->scrollPosition(), QPointF(0, 0));

    // Upwards over the links: the page moves with the finger and no link is followed.
    ASSERT_TRUE(ui.dragFrom(QPointF(160, 64 + 400), QPointF(0, -300)));
    ASSERT_TRUE(ui.pumpUntil([&] { return web->scrollPosition().y() > 200; }, 5000));
    ui.pump(300);
    EXPECT_EQ(log.finished, 1);
    EXPECT_EQ(log.started, 1);
    EXPECT_EQ(server.count("/row0") + server.count("/row1"), 0);

    // Back down, then a tap on the first link follows it.
    ASSERT_TRUE(ui.dragFrom(QPointF(160, 64 + 100), QPointF(0, 400)));
    ASSERT_TRUE(ui.pumpUntil([&] { return web->scrollPosition().y() == 0; }, 5000));
    ASSERT_TRUE(ui.tapAt(QPointF(60, 64 + 30)));
    ASSERT_TRUE(ui.pumpUntil([&] { return log.finished == 2; }, 20000));
    EXPECT_TRUE(web->currentURL().endsWith(QLatin1String("/row0")));
}

TEST_F(WebViewFixture, onlyHttpAndHttpsAreEverLoadedOrOpened)
{
    UIDriver& ui = *driver;
    PageServer server({{"/links", page("链接", "<a href='mailto:a@example.com'>邮件</a>"
                                                 "<a href='kavri://wakeup?x=1'>应用</a>"
                                                 "<a href='file:///etc/hostname'>文件</a>"
                                                 "<a href='javascript:void(0)'>脚本</a>")}});
    DesktopOpens desktop;

    // Typed or given: refused before anything loads.
    const char* refused[] = {"file:///etc/passwd", "kavri://wakeup", "mailto:a@example.com", "ftp://127.0.0.1/x",
                             "javascript:alert(1)", "data:text/html,<p>x</p>", "", "http:///nohost"};
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        log.failures.clear();
        web->loadRequest(QString::fromLatin1(url));
        ASSERT_TRUE(ui.pumpUntil([&] { return !log.failures.isEmpty(); }, 5000));
        EXPECT_EQ(log.failures.first().code, WebError::UnsupportedURL);
        EXPECT_EQ(log.failures.first().url, QString::fromLatin1(url));
    }
    EXPECT_EQ(log.started, 0);

    web->loadRequest(server.url("/links"));
    ASSERT_TRUE(ui.pumpUntil([&] { return log.finished == 1; }, 20000));
    const QString page = web->currentURL();
    // The page is laid out and drawn a moment after it has loaded (longer on a loaded machine):
    // every link shows ink before any is tapped.
    ASSERT_TRUE(ui.pumpUntil([&] {
        const QImage shot = ui.snapshot(web, 1.0);
        for (int row = 0; row < 4; ++row) {
            bool ink = false;
            for (int y = 60 * row + 15; y < 60 * row + 45 && !ink; ++y)
                for (int x = 12; x < 100 && !ink; ++x)
                    ink = y < shot.height() && x < shot.width() && qGray(shot.pixel(x, y)) < 160;
            if (!ink)
                return false;
        }
        return true;
    }, 20000));
    // Followed from the page: the mail and app links are refused and reported; the engine
    // itself stops a web page from opening a file, and the script link does nothing. None of
    // them reaches another program.
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        log.failures.clear();
        ASSERT_TRUE(ui.tapAt(QPointF(60, 64 + 30 + 60 * row)));
        ui.pump(row >= 2 ? 500 : 0);
        if (row < 2) {
            ASSERT_TRUE(ui.pumpUntil([&] { return !log.failures.isEmpty(); }, 10000));
            EXPECT_EQ(log.failures.first().code, WebError::UnsupportedURL);
        }
        EXPECT_EQ(web->currentURL(), page);
    }
    ui.pump(300);
    EXPECT_TRUE(desktop.urls.isEmpty());
    EXPECT_FALSE(web->canGoBack());
}

// Workers read the environment at any time (the font configuration, the app's folders). Starting
// the engine must not add a variable to it: an added one may move the whole environment while a
// worker reads it, and that worker crashes. What the engine sets was given before any thread ran.
TEST(WebViewEngineStart, addsNothingToTheEnvironment)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Qt WebEngine's own code trips AddressSanitizer; the normal build runs this test";
#endif
    auto names = [] {
        QStringList all;
        for (char** entry = environ; *entry; ++entry)
            all << QString::fromLocal8Bit(*entry).section(QLatin1Char('='), 0, 0);
        all.sort();
        return all;
    };
    const QStringList before = names();
    PageServer server({{"/", page("首页", "")}});
    LoadLog log;
    Window window;
    auto* web = new WebView(QRectF(0, 64, 320, 504));
    web->setDelegate(&log);
    window.addSubview(web);
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    web->loadRequest(server.url("/"));
    ASSERT_TRUE(ui.pumpUntil([&] { return log.finished == 1; }, 20000));
    EXPECT_EQ(names(), before);
}

TEST(GalleryWebView, Picture)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Qt WebEngine's own code trips AddressSanitizer; the normal build makes this picture";
#endif
    const std::string notice
        = "<!doctype html><html><head><meta charset='utf-8'><title>公交动态</title><style>"
          "body{margin:0;font-family:sans-serif;background:#f1f1f1;color:#333}"
          "header{background:#42b7ea;color:#fff;padding:18px 16px}"
          "h1{font-size:20px;margin:0 0 6px}small{opacity:.9}"
          ".card{background:#fff;margin:12px;border-radius:6px;padding:14px 16px;line-height:1.6;font-size:15px}"
          ".card b{color:#0072bb}a{color:#0072bb;text-decoration:none}</style></head><body>"
          "<header><h1>嵘洲公交 · 线路调整公告</h1><small>2026年12月12日 发布</small></header>"
          "<div class='card'><b>K1路</b>自12月15日起延伸至火车站北广场，首班 6:00，末班 22:30。</div>"
          "<div class='card'><b>23路</b>因市政施工，临时绕行人民路，停靠“人民路口”临时站点。</div>"
          "<div class='card'>更多线路信息请在“线路查询”中查看实时公交。<br><a href='/more'>查看全部公告 ›</a></div>"
          "</body></html>";
    PageServer server({{"/", notice}});

    class WebScreen : public ViewController {
    public:
        explicit WebScreen(QString url) : _url(std::move(url)) { setTitle(QStringLiteral("公告")); }
        WebView* web = nullptr;
        LoadLog log;

    protected:
        void viewDidLoad() override
        {
            web = new WebView(view()->bounds());
            web->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
            web->setDelegate(&log);
            view()->addSubview(web);
            web->loadRequest(_url);
        }

    private:
        QString _url;
    };
    Window window;
    auto* screen = new WebScreen(server.url("/"));
    window.setRootViewController(NavigationController::initWithRootViewController(screen));
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    ASSERT_TRUE(ui.pumpUntil([&] { return screen->log.finished == 1; }, 20000));
    ui.pump(400);  // the first frame of the page
    EXPECT_FALSE(ui.saveScreenshot(QStringLiteral("web_view")).isEmpty());
}

#include "WebViewTest.moc"
