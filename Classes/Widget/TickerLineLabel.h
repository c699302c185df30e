#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "Platform/Core/Timer.h"
#include "Platform/UI/View.h"

class ImageView;
class Label;

// A one-line strip that cycles through line directions, one every 3 seconds: the next line
// slides up from below while the shown one leaves at the top. Each line shows its name, its
// direction "（开往->terminus）" and a status badge. The owner stops the timer before letting
// the strip go.
class TickerLineLabel : public View {
    Q_OBJECT
public:
    // One line direction: its name and where it runs to.
    struct Item {
        QString lineName;
        QString to;
    };
    static constexpr double kInterval = 3.0;
    static constexpr double kSlideDuration = 0.5;

    // Keeps the items and starts cycling at once.
    TickerLineLabel(const QRectF& frame, const QList<Item>& data);
    static TickerLineLabel* initWithFrame(const QRectF& frame, const QList<Item>& data)
    {
        return new TickerLineLabel(frame, data);
    }

    // Restarts the 3 s timer and shows the next item at once.
    void startTimer();
    void stopTimeMethod();
    void set_datas(const QList<Item>& data) { _datas = data; }
    const QList<Item>& datas() const { return _datas; }

    // One step: the next item slides onto the strip.
    void refreshTimer();

    // The parts, for the owner's tests.
    Timer* timer() const { return _refreshTimer; }
    int dataIndex() const { return _dataIndex; }
    View* panel1() const { return _view1; }
    View* panel2() const { return _view2; }
    // The panel now on the strip (none while both are elsewhere).
    View* shownPanel() const;
    Label* lineLabelOf(View* panel) const;
    Label* directionLabelOf(View* panel) const;
    Label* statusLabelOf(View* panel) const;

    // "（开往->terminus）"
    static QString directionText(const QString& to);

private:
    View* makePanel(const QRectF& frame, Label** line, Label** driveTo, Label** status);

    QList<Item> _datas;
    int _dataIndex = 0;
    QRectF _frame0;  // above the strip
    QRectF _frame1;  // on it
    QRectF _frame2;  // below it
    View* _view1 = nullptr;
    View* _view2 = nullptr;
    Label* _label1 = nullptr;
    Label* _label2 = nullptr;
    Label* _driveTo1 = nullptr;
    Label* _driveTo2 = nullptr;
    Label* _status1 = nullptr;
    Label* _status2 = nullptr;
    QPointer<Timer> _refreshTimer;
};
