/*
 * Builds a clipped strip holding two identical panels, each with a line label, a direction label
 * and a status label over a badge image, and drives them with a repeating timer. Each refreshTimer
 * step picks the next item in turn, fills the panel that is not on the strip and animates it up
 * while the shown panel moves above. Which panel is shown is found only by comparing frames with
 * _frame1, so the three frames are the state the steps share.
 */
#include "Classes/Widget/TickerLineLabel.h"

#include "Platform/Core/Timer.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace {
constexpr double kLabelHeight = 22;
constexpr double kBadgeWidth = 60;
}  // namespace

TickerLineLabel::TickerLineLabel(const QRectF& frame, const QList<Item>& data) : View(frame), _datas(data)
{
    // For a strip 44 high, _frame0 starts at y -44, _frame1 at 0 and _frame2 at 44: one panel sits
    // on the strip and the other waits below it.
    const double w = frame.width(), h = frame.height();
    // The panels move inside the strip's own space, so they start at its left edge.
    _frame0 = QRectF(0, -h, w, h);
    _frame1 = QRectF(0, 0, w, h);
    _frame2 = QRectF(0, h, w, h);
    setBackgroundColor(Color::clearColor());
    setUserInteractionEnabled(false);
    setClipsToBounds(true);
    // Panel 1 starts on the strip and panel 2 below it, so the first step finds panel 1 shown
    // while its labels are still empty.
    _view1 = makePanel(_frame1, &_label1, &_driveTo1, &_status1);
    _view2 = makePanel(_frame2, &_label2, &_driveTo2, &_status2);
    startTimer();
}

View* TickerLineLabel::makePanel(const QRectF& frame, Label** line, Label** driveTo, Label** status)
{
    const double w = frame.width(), h = frame.height();
    // Labels are centred vertically: in a panel 44 high, y is (44 - 22) / 2 = 11.
    const double y = (h - kLabelHeight) / 2;
    auto* panel = new View(frame);
    panel->setBackgroundColor(Color::clearColor());
    panel->setUserInteractionEnabled(false);

    *line = new Label(QRectF(10, y, 80, kLabelHeight));
    (*line)->setFont(Font::boldSystemFontOfSize(17));
    (*line)->setBackgroundColor(Color::clearColor());
    panel->addSubview(*line);

    *driveTo = new Label(QRectF(10 + 80, y, 160, kLabelHeight));
    (*driveTo)->setFont(Font::systemFontOfSize(14));
    (*driveTo)->setTextColor(Color::lightGrayColor());
    (*driveTo)->setBackgroundColor(Color::clearColor());
    panel->addSubview(*driveTo);

    // The badge sits 10 from the right edge; in a panel 320 wide it spans x 250 to 310, and the
    // status label is inset 5 on each side, at x 255 with width 50.
    const double badgeX = w - 10 - kBadgeWidth;
    auto* badge = new ImageView(QRectF(badgeX, y, kBadgeWidth, kLabelHeight));
    badge->setImage(Image::named(QStringLiteral("icon_mapview_line_status.png")));
    badge->setBackgroundColor(Color::clearColor());
    panel->addSubview(badge);

    *status = new Label(QRectF(badgeX + 5, y, kBadgeWidth - 10, kLabelHeight));
    (*status)->setFont(Font::boldSystemFontOfSize(14));
    (*status)->setTextAlignment(TextAlignment::Center);
    (*status)->setTextColor(Color::whiteColor());
    (*status)->setBackgroundColor(Color::clearColor());
    panel->addSubview(*status);

    addSubview(panel);
    return panel;
}

QString TickerLineLabel::directionText(const QString& to)
{
    return QStringLiteral("（开往->%1）").arg(to);
}

void TickerLineLabel::startTimer()
{
    // Stopping first keeps a restart from leaving an earlier repeating timer running beside the
    // new one.
    stopTimeMethod();
    _refreshTimer = Timer::scheduledTimerWithTimeInterval(kInterval, this, &TickerLineLabel::refreshTimer, true);
    _refreshTimer->fire();
}

void TickerLineLabel::stopTimeMethod()
{
    if (_refreshTimer)
        _refreshTimer->invalidate();
    _refreshTimer = nullptr;
}

View* TickerLineLabel::shownPanel() const
{
    if (_view1->frame() == _frame1)
        return _view1;
    if (_view2->frame() == _frame1)
        return _view2;
    return nullptr;
}

Label* TickerLineLabel::lineLabelOf(View* panel) const
{
    return panel == _view1 ? _label1 : panel == _view2 ? _label2 : nullptr;
}

Label* TickerLineLabel::directionLabelOf(View* panel) const
{
    return panel == _view1 ? _driveTo1 : panel == _view2 ? _driveTo2 : nullptr;
}

Label* TickerLineLabel::statusLabelOf(View* panel) const
{
    return panel == _view1 ? _status1 : panel == _view2 ? _status2 : nullptr;
}

void TickerLineLabel::refreshTimer()
{
    // With no items both panels are hidden and the index stays put; the next step that has items
    // unhides the incoming panel again.
    if (_datas.isEmpty()) {
        _view1->setHidden(true);
        _view2->setHidden(true);
        return;
    }
    // The index only grows and is wrapped by the list size, so cycling survives a list change:
    // with 3 items and index 4, item 1 shows.
    const Item item = _datas.at(_dataIndex % _datas.size());
    ++_dataIndex;
    View* leaving = shownPanel();
    if (!leaving) {
        // Caught between two places (a step during a slide): both go out of sight.
        View::animateWithDuration(kSlideDuration, [this] {
            _view1->setFrame(QRectF());
            _view2->setFrame(QRectF());
        });
        return;
    }
    // The panel that is not shown takes the new item; it is first snapped to _frame2 so it always
    // slides up from below.
    View* coming = leaving == _view1 ? _view2 : _view1;
    coming->setHidden(false);
    coming->setFrame(_frame2);
    lineLabelOf(coming)->setText(item.lineName);
    directionLabelOf(coming)->setText(directionText(item.to));
    statusLabelOf(coming)->setText(QStringLiteral("未发车"));
    // The slide ends with the coming panel exactly at _frame1, which is what lets the next step's
    // shownPanel find it.
    View::animateWithDuration(kSlideDuration, [this, leaving, coming] {
        leaving->setFrame(_frame0);
        coming->setFrame(_frame1);
    });
}
