#pragma once

#include <QPointer>

#include "Classes/App/BaseViewController.h"
#include "Classes/App/CallBackDelegate.h"
#include "Classes/Bus/BoardingReminder.h"
#include "Classes/Bus/StationStripModel.h"
#include "Classes/Data/Model/EstationFull.h"
#include "Classes/Widget/ClickableUIlabel.h"
#include "Platform/Core/DelegatePointer.h"
#include "Platform/UI/ScrollViewDelegate.h"

#include <vector>

class GestureRecognizer;
class ImageView;
class Label;
class ScrollView;

// The lower part of the line-at-station screen: a horizontal strip of the line's stations with
// the buses standing at them and running between them, the boarding station in blue and the
// get-off station marked. It raises the boarding reminder when a bus comes near, lets the rider
// pick another boarding station (a name) or a get-off station (a road), arms the application
// delegate's get-off reminder, and is the delegate's listener for reaching that station.
class Bus2StationSubViewController : public BaseViewController,
                                     public CallBackDelegate,
                                     public ClickUILabelProtocol,
                                     public ScrollViewDelegate {
    Q_OBJECT
public:
    Bus2StationSubViewController();
    ~Bus2StationSubViewController() override;

    // ---- from the owner
    void setEstationData(const EstationFull& record, bool isClickDirection);
    void setIsCancelRemind(bool cancel) { _reminder.setIsCancelRemind(cancel); }
    bool isCancelRemind() const { return _reminder.isCancelRemind(); }
    void setHadScrollLock(bool lock) { _hadScrollLock = lock; }
    bool hadScrollLock() const { return _hadScrollLock; }
    // The owner: told of a new boarding or get-off station.
    DelegatePointer<CallBackDelegate> delegate;

    // ---- drawing
    void updateScrollView();
    // The strip as last drawn.
    const StationStrip::Layout& layout() const { return _layout; }
    ScrollView* scrollView() const { return _commScrollView; }
    // The road (tag = station index) and the name label of a column, for taps.
    View* roadAtIndex(int index) const;
    ClickableUIlabel* nameLabelAtIndex(int index) const;
    Label* timeLabel() const { return _timeLabel; }

    // ---- the rider's choices
    void setGetOffID(GestureRecognizer* tap);
    void chooseGetOffAtIndex(int index);
    void ClickableUIlabelTouchesWtihTag(ClickableUIlabel* label, long tag) override;
    bool isReqestAllowOffIndex(int offIndex, int onIndex);
    int offStaId() const { return _offStaId; }
    int sid() const { return _sid; }

    // ---- from the application delegate: "location" when the rider reached the get-off station
    void callBackWithKeyWord(const QString& keyWord) override;

    // ---- the boarding reminder
    AlertView* reminderAlert() const { return _alert; }
    void playSounds();
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;
    QString nearestBus() const;

protected:
    void viewDidLoad() override;

private:
    void setUpScrollViewWithStations(const QList<StationTypePos>& stations, const QList<Status>& statuses,
                                     int requestStaId);
    // The views of one column, kept from drawing to drawing: a refresh only changes what differs.
    struct ColumnViews {
        View* column = nullptr;
        ImageView* road = nullptr;
        ImageView* marker = nullptr;
        Label* number = nullptr;
        ImageView* background = nullptr;
        ClickableUIlabel* name = nullptr;
        ImageView* standingBus = nullptr;
        Label* standingCount = nullptr;
        ImageView* runningBus = nullptr;
        Label* runningCount = nullptr;
        // What the views show now.
        StationStrip::Marker shownMarker = StationStrip::Marker::None;
        QString shownName;
        bool shownRequested = false;
        bool drawn = false;
    };
    ColumnViews makeColumn(int index, double roadHeight);
    void removeColumnsFrom(int count);
    void drawColumn(ColumnViews& views, const StationStrip::Column& column, double roadHeight);
    void showName(ColumnViews& views, const StationStrip::Column& column);
    ImageView* busImageViewWithStop(bool stop, double xx);
    void showBus(View* block, ImageView*& bus, Label*& count, bool shown, bool stop, double xx,
                 const QString& countText);
    void raiseReminder(const StationStrip::Column& column);
    void disPlayCurrentStation(const QString& name);
    void CurrentTimeLabel();

    EstationFull _estationFull;
    int _lid = 0;
    int _sid = 0;
    int _offStaId = 0;
    ScrollView* _commScrollView = nullptr;
    ImageView* _reFreshimv = nullptr;
    Label* _timeLabel = nullptr;
    StationStrip::Layout _layout;
    double _scrollToX = 0;
    bool _stationChange = false;
    bool _hadScrollLock = false;
    BoardingReminder::State _reminder;
    QPointer<AlertView> _alert;
    QList<ColumnViews> _columns;
    // The columns sit in blocks of a few dozen: a view that changes costs the platform a look at
    // each sibling above it, so a long line must not put thousands of views side by side.
    QList<View*> _blocks;
    View* blockForColumn(int index);
    // Blocks far from what the strip shows are brought up to date when it scrolls near them: a
    // refresh of a long line redraws a screenful, not the line.
    std::vector<char> _staleBlocks;
    double _roadHeight = 0;
    void drawBlocksNear(double offset);
    void scrollViewDidScroll(ScrollView* scrollView) override;
};
