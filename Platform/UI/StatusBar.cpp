/*
 * Keeps process-wide counters for network activity and the status-bar progress, and pushes each
 * change to every live StatusBar through a shared list of QPointers. Each Activity counts up once
 * when started and down once when stopped, and bars hear only when the count crosses between zero
 * and one. Progress reports are clamped and sent to the bars every time. Each StatusBar adds
 * itself to the list in its constructor, redraws its clock every 15 seconds, and turns its
 * twelve-step spinner only while activity is visible.
 */
#include "Platform/UI/StatusBar.h"

#include <QPainter>
#include <QPainterPath>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "Platform/UI/Font.h"
#include "Platform/UI/NetworkActivityIndicator.h"
#include "Platform/UI/ProgressView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/StatusBarProgress.h"

namespace {

// Number of Activity objects now running; the indicator counts as visible for any value above
// zero.
int gActivities = 0;
bool gProgressShown = false;
// The last clamped report, kept after the bar hides so the progress view still holds it.
double gProgress = 0;
QList<QPointer<StatusBar>>& statusBars()
{
    // A function-local static, so the list exists on first use whatever the static initialisation
    // order; an entry reads null once its bar is destroyed.
    static QList<QPointer<StatusBar>> bars;
    return bars;
}

}  // namespace

namespace NetworkActivityIndicator {

namespace {
void notify()
{
    // Drops the null entries that destroyed bars leave, so the loop below calls only on bars that
    // still exist.
    statusBars().removeAll(nullptr);
    for (const auto& bar : std::as_const(statusBars()))
        bar->networkActivityChanged();
}
}  // namespace

void Activity::start()
{
    // A second start on the same Activity is ignored, so each one adds at most one to the count
    // and its stop removes exactly that one.
    if (_running)
        return;
    _running = true;
    // Bars are told only on the change from 0 to 1; a second activity starting (1 to 2) changes
    // nothing they draw.
    if (++gActivities == 1)
        notify();
}

void Activity::stop()
{
    if (!_running)
        return;
    _running = false;
    // Likewise only the last stop (1 to 0) hides the indicator.
    if (--gActivities == 0)
        notify();
}

int activityCount()
{
    return gActivities;
}

bool isVisible()
{
    return gActivities > 0;
}

}  // namespace NetworkActivityIndicator

namespace StatusBarProgress {

namespace {
void notify()
{
    statusBars().removeAll(nullptr);
    for (const auto& bar : std::as_const(statusBars()))
        bar->progressChanged();
}
}  // namespace

void setProgress(double progress)
{
    // NaN becomes 0 and other values clamp into [0, 1]: 1.4 gives 1, -0.2 gives 0.
    gProgress = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    // Any value under 1 shows the bar, so a report of 0.5 after showError shows it again; reaching
    // 1 hides it with the value left at 1.
    gProgressShown = gProgress < 1;
    notify();
}

void showError()
{
    // Only visibility changes; gProgress keeps the last report.
    gProgressShown = false;
    notify();
}

bool isVisible()
{
    return gProgressShown;
}

double progress()
{
    return gProgress;
}

}  // namespace StatusBarProgress

StatusBar::StatusBar() : View(QRectF(0, 0, Screen::bounds().width(), Screen::statusBarHeight()))
{
    setUserInteractionEnabled(false);
    // Being in the list is what lets notify() reach this bar; the QPointer clears itself when the
    // bar goes, so no unregistering is needed.
    statusBars().append(this);
    // An HH:mm clock redrawn every 15 s may show the old minute for up to 15 s after it turns.
    _clock.setInterval(15000);
    connect(&_clock, &QTimer::timeout, this, [this]() { setNeedsDisplay(); });
    _clock.start();
    _spinner.setInterval(80);
    connect(&_spinner, &QTimer::timeout, this, [this]() {
        // One phase per tick drawn in drawContent; at 80 ms a step the spinner turns once every
        // 960 ms.
        _spinnerPhase = (_spinnerPhase + 1) % 12;
        setNeedsDisplay();
    });
    // A 2-point strip on the bottom edge; its autoresizing keeps it full width and at the bottom
    // when the bar resizes.
    _progress = new ProgressView(QRectF(0, height() - 2, width(), 2));
    _progress->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
    addSubview(_progress);
    // Picks up state set before this bar existed, so activity already running starts the spinner
    // at once.
    networkActivityChanged();
    progressChanged();
}

void StatusBar::progressChanged()
{
    _progress->setProgress(StatusBarProgress::progress());
    _progress->setHidden(!StatusBarProgress::isVisible());
}

void StatusBar::networkActivityChanged()
{
    // The spinner only turns while something is loading.
    if (NetworkActivityIndicator::isVisible())
        _spinner.start();
    else
        _spinner.stop();
    setNeedsDisplay();
}

void StatusBar::setStyle(Style style)
{
    _style = style;
    setNeedsDisplay();
}

void StatusBar::setFixedTimeText(const QString& text)
{
    _fixedTime = text;
    setNeedsDisplay();
}

QString StatusBar::timeText() const
{
    return _fixedTime.isEmpty() ? QTime::currentTime().toString(QStringLiteral("HH:mm")) : _fixedTime;
}

bool StatusBar::isNetworkActivityShown() const
{
    return NetworkActivityIndicator::isVisible();
}

void StatusBar::drawContent(QPainter& p)
{
    const QColor ink = _style == Style::LightContent ? QColor(Qt::white) : QColor(Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    // Signal: five dots, four filled.
    p.setPen(QPen(ink, 0.8));
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i < 4 ? ink : Qt::transparent);
        p.drawEllipse(QRectF(6 + i * 6.5, 7.25, 5.5, 5.5));
    }
    Font small = Font::systemFontOfSize(12);
    p.setFont(small.toQFont());
    p.setPen(ink);
    QRectF carrier(41, 0, 60, 20);
    p.drawText(carrier, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("4G"));
    if (NetworkActivityIndicator::isVisible()) {
        const QPointF c(64, 10);
        for (int i = 0; i < 12; ++i) {
            QColor tick = ink;
            // Alpha is 0.15 + 0.85 * ((i + 12 - phase) % 12) / 11: at phase 0 tick 11 is fully
            // opaque and tick 0 faintest; at phase 3 tick 2 gets (2 + 9) % 12 = 11 and is
            // brightest, so the bright tick moves one step per phase.
            tick.setAlphaF(static_cast<float>(0.15 + 0.85 * ((i + 12 - _spinnerPhase) % 12) / 11.0));
            p.setPen(QPen(tick, 1.2, Qt::SolidLine, Qt::RoundCap));
            // Twelve ticks 30 degrees apart, each a line from radius 2.8 to 5.2 around (64, 10).
            const double a = i * M_PI / 6;
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 2.8, c + QPointF(std::cos(a), std::sin(a)) * 5.2);
        }
    }
    p.setPen(ink);
    p.setFont(Font::boldSystemFontOfSize(12).toQFont());
    p.drawText(QRectF(0, 0, width(), 20), Qt::AlignCenter, timeText());
    // Battery.
    const QRectF body(width() - 32, 6, 22, 9.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1));
    p.drawRoundedRect(body, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The fill is inset 1.8 on three sides and 5 on the right, so it always shows the same fixed
    // level.
    p.drawRoundedRect(body.adjusted(1.8, 1.8, -5, -1.8), 1, 1);
    p.drawRect(QRectF(body.right() + 1, 9, 1.5, 3.5));
    p.setFont(small.toQFont());
    p.setPen(ink);
    p.drawText(QRectF(width() - 75, 0, 40, 20), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("86%"));
}
