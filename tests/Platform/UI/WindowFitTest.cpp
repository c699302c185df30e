#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "Platform/UI/Screen.h"
#include "Platform/UI/WindowFit.h"

namespace {

const QSizeF kPhone = Screen::bounds().size();

// The scale shrinks by what the window lacks of the screen's available area, never grows, and
// one factor for both sides keeps the phone's shape: the window's pixels fit the area's.
TEST(WindowFit, TheScaleShrinksToTheAvailableAreaOnly)
{
    struct Case {
        const char* what;
        QSizeF available;  // in points at `factor`
        double factor;
        double fitted;
    };
    const Case cases[] = {
        {"fits at the desktop's scale", {1280, 1024}, 1.0, 1.0},
        {"twice as large on a 1280 x 1024 desktop", {640, 512}, 2.0, 1.8028},
        {"the same under a 32-pixel panel", {640, 496}, 2.0, 1.7464},
        {"a fractional scale on a 1366 x 740 area", {1366 / 1.5, 740 / 1.5}, 1.5, 1.3028},
        {"fits to the point", {320, 568}, 1.0, 1.0},
        {"twice as large on a 1920 x 1200 desktop", {960, 600}, 2.0, 2.0},
        {"a screen narrower than the phone", {300, 1000}, 1.0, 0.9375},
        {"no area known", {0, 0}, 2.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double fitted = WindowFit::fittedScaleFactor(kPhone, c.available, c.factor);
        EXPECT_NEAR(fitted, c.fitted, 1e-9);
        if (!c.available.isEmpty()) {
            EXPECT_LE(std::lround(kPhone.height() * fitted), std::lround(c.available.height() * c.factor));
            EXPECT_LE(std::lround(kPhone.width() * fitted), std::lround(c.available.width() * c.factor));
        }
    }
}

#ifdef WINDOW_FIT_CHILD

struct Shown {
    QSize window;              // in the screen's pixels
    QSize available;           // the screen's available area, in its pixels
    QString scaleFactorAfter;  // QT_SCALE_FACTOR once the app has started; "-" when unset
};

// The phone's window as a program that starts as the app does shows it on an offscreen screen of
// `screen` pixels, with QT_SCALE_FACTOR `scaleFactor` (unset when empty).
Shown shownOn(QSize screen, const QString& scaleFactor)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": %1, "height": %2,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(screen.width())
                   .arg(screen.height())
                   .toUtf8());
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (!scaleFactor.isEmpty())
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);
    QProcess child;
    child.setProcessEnvironment(environment);
    // The screen comes as an argument, as a person gives it; the environment names the plain
    // offscreen platform, whose screen is another size.
    child.start(QStringLiteral(WINDOW_FIT_CHILD),
                {QStringLiteral("-platform"), QStringLiteral("offscreen:configfile=") + config});
    if (!child.waitForFinished(20000)) {
        child.kill();
        child.waitForFinished(2000);
        return {};
    }
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("window (\\d+)x(\\d+) available (\\d+)x(\\d+) scale-factor-env (\\S+)"))
              .match(out);
    if (!m.hasMatch())
        return {};
    return {QSize(m.captured(1).toInt(), m.captured(2).toInt()), QSize(m.captured(3).toInt(), m.captured(4).toInt()),
            m.captured(5)};
}

// The app's window on a screen too short for it at the desktop's scale is drawn smaller, to the
// screen's height and in the phone's shape; where it fits it keeps the desktop's scale. The
// smaller scale stays the window's own.
TEST(WindowFit, TheWindowFitsTheScreenItOpensOn)
{
    struct Case {
        const char* what;
        QSize screen;
        const char* scaleFactor;  // "" for none set
        QSize window;             // empty: shrunk to the screen's height
    };
    const Case cases[] = {
        {"twice as large on a 1280 x 1024 desktop", {1280, 1024}, "2", {}},
        {"one and a half times as large there", {1280, 1024}, "1.5", {480, 852}},
        {"a desktop shorter than the phone", {1024, 500}, "", {}},
        {"a desktop that fits it", {1024, 768}, "", {320, 568}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Shown shown = shownOn(c.screen, QString::fromLatin1(c.scaleFactor));
        // The screen it opened on (to a pixel: Qt keeps the area in whole points at its scale).
        EXPECT_NEAR(shown.available.width(), c.screen.width(), 1);
        EXPECT_NEAR(shown.available.height(), c.screen.height(), 1);
        if (c.window.isEmpty()) {
            EXPECT_LE(shown.window.height(), c.screen.height());
            EXPECT_GE(shown.window.height(), c.screen.height() - 2);
            EXPECT_NEAR(double(shown.window.width()) / shown.window.height(), kPhone.width() / kPhone.height(), 0.005);
        } else {
            EXPECT_EQ(shown.window, c.window);
        }
        EXPECT_EQ(shown.scaleFactorAfter, *c.scaleFactor ? QString::fromLatin1(c.scaleFactor) : QStringLiteral("-"));
    }
}

#endif

}  // namespace
