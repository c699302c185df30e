#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>

#include "Platform/UI/Control.h"

class ActivityIndicator;
class Label;
class ScrollView;

// Pull-to-refresh above a table's first row (set with ScrollView::setRefreshControl). Pulling
// the content down shows "下拉刷新"; past kTriggerDistance points it turns to "松开即可刷新", and
// letting go there starts a refresh: "加载中..." with a spinner, the content held open by
// kTriggerDistance points, and ValueChanged sent to the actions. endRefreshing closes it and
// stamps the last-updated time. One refresh at a time: pulls during a refresh do nothing.
class RefreshControl : public Control {
    Q_OBJECT
public:
    enum class State { Normal, Pulling, Loading };
    static constexpr double kTriggerDistance = 65;

    RefreshControl();

    State refreshState() const { return _state; }
    bool isRefreshing() const { return _state == State::Loading; }
    // Starts a refresh from code as if the rider had pulled far enough and let go: the content
    // opens, the spinner turns and ValueChanged is sent. Nothing while one runs.
    void beginRefreshing();
    // The refresh is over: the content closes, the time of the update is shown.
    void endRefreshing();

    // The time under the title ("最后更新: yyyy-MM-dd HH:mm"), the last end of a refresh.
    QDateTime lastUpdatedDate() const { return _lastUpdated; }
    void setLastUpdatedDate(const QDateTime& date);
    Label* statusLabel() const { return _statusLabel; }
    Label* lastUpdatedLabel() const { return _dateLabel; }

    void layoutSubviews() override;

protected:
    void drawContent(QPainter& painter) override;

private:
    friend class ScrollView;
    void attachTo(ScrollView* scrollView);
    void scrollViewDidScroll();
    void scrollViewDidEndDragging();
    void setState(State state);
    double pullDistance() const;

    QPointer<ScrollView> _scrollView;
    State _state = State::Normal;
    double _insetAdded = 0;
    QDateTime _lastUpdated;
    Label* _statusLabel = nullptr;
    Label* _dateLabel = nullptr;
    ActivityIndicator* _spinner = nullptr;
};
