/*
 * Provides the shared pieces for base-screen tests: a SampleScreen subclass that records each
 * lifecycle step, alert tap and menu action into a caller-owned QStringList, a helper that stores
 * a current city, and a fixture that roots a navigation controller at screen "A". Each screen
 * prefixes its entries with its name, so one log shows the order of events across several screens.
 * SampleScreen also keeps every finished and failed request for tests to inspect.
 */
#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <ostream>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/NetworkUtils.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "tests/support/TestSupport.h"

// gtest picks up this overload when it prints a QString in a failed assertion, so failures show
// the text in quotes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A small screen on the base, writing what happens to it into a shared log.
class SampleScreen : public BaseTitleClickableViewController {
public:
    SampleScreen(QString name, QStringList* log) : _name(std::move(name)), _log(log) {}
    ~SampleScreen() override
    {
        // The destructor is the only method that checks for a null log, so a screen built without
        // one can still be destroyed.
        if (_log)
            _log->append(_name + ":teardown");
    }

    using BaseTitleClickableViewController::changeIcon;
    using BaseViewController::_currentAreaDetail;
    using BaseViewController::activityIndicator;
    using BaseViewController::mBaseAlertView;

    // Replies are routed to netWorkFinish, which keeps each finished request; failures are kept by
    // netWorkRequestFail.
    void request(const QUrl& url) { startNetWorkWithUrl(url, &SampleScreen::netWorkFinish); }
    void netWorkRequestFail(const NetworkRequest& request) override
    {
        failed.append(request);
        // The base still runs after the failure is recorded, so tests see the screen's normal
        // failure handling too.
        BaseTitleClickableViewController::netWorkRequestFail(request);
    }
    void alertViewClickedButtonAtIndex(AlertView* alert, int index) override
    {
        _log->append(_name + QStringLiteral(":alert %1").arg(alert->tag()));
        BaseTitleClickableViewController::alertViewClickedButtonAtIndex(alert, index);
    }
    void refresh() { _log->append(_name + ":refresh"); }
    void setting() { _log->append(_name + ":setting"); }
    void collect() { _log->append(_name + ":collect"); }

    QList<NetworkRequest> finished;
    QList<NetworkRequest> failed;
    int titleClicks = 0;

protected:
    void viewDidLoad() override
    {
        // The base loads first, so the ":didLoad" entry comes after the base's own work.
        BaseTitleClickableViewController::viewDidLoad();
        _log->append(_name + ":didLoad");
    }
    void viewWillAppear(bool animated) override
    {
        BaseTitleClickableViewController::viewWillAppear(animated);
        _log->append(_name + ":willAppear");
    }
    void viewDidAppear(bool) override { _log->append(_name + ":didAppear"); }
    void viewWillDisappear(bool) override { _log->append(_name + ":willDisappear"); }
    void viewDidDisappear(bool) override { _log->append(_name + ":didDisappear"); }
    void titleClick(Button* sender) override
    {
        ++titleClicks;
        BaseTitleClickableViewController::titleClick(sender);
    }

private:
    void netWorkFinish(const NetworkRequest& request) { finished.append(request); }

    QString _name;
    QStringList* _log;
};

// Stores a current city whose server is `url` and whose enciphered credential is `auth`.
inline void storeCurrentCity(const QString& url, const QString& auth)
{
    AreaDetail city;
    city.code = QStringLiteral("rongzhou");
    city.name = QStringLiteral("嵘洲");
    city.pos = {QStringLiteral("120.15"), QStringLiteral("30.28")};
    city.api.url = url;
    city.api.auth = auth;
    city.realCityName = QStringLiteral("嵘洲市");
    city.is_current = true;
    CurrenCityDBManager manager;
    // The city is saved first and then marked current by its code, so the record must exist before
    // the update.
    manager.saveCity(city);
    manager.updateCurrentCityWithCode(city.code);
}

// A window whose navigation starts at sample screen "A", every screen logging into `log`.
struct BaseScreenFixture : ::testing::Test {
    // Members are destroyed in reverse order. The window therefore goes before log and home, so
    // any screen torn down with the window still finds the log alive.
    TestSupport::ScopedAppHome home;
    QStringList log;
    Window window;
    NavigationController* nav = nullptr;
    SampleScreen* root = nullptr;

    void SetUp() override
    {
        root = new SampleScreen(QStringLiteral("A"), &log);
        nav = NavigationController::initWithRootViewController(root);
        window.setRootViewController(nav);
    }
    SampleScreen* pushScreen(const QString& name, bool animated)
    {
        auto* screen = new SampleScreen(name, &log);
        nav->pushViewController(screen, animated);
        return screen;
    }
};
