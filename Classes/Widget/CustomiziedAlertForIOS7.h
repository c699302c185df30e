#pragma once

#include <QPointer>
#include <QStringList>

#include "Platform/UI/Delegate.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/View.h"

class Button;
class TableView;

// Receives the row chosen in a CustomiziedAlertForIOS7.
class CustomizedAlertViewDelegate {
public:
    virtual ~CustomizedAlertViewDelegate() = default;
    virtual void CustomizedAlertViewDidSelect(long index) = 0;
};

// The app's own single-choice panel: a blue 200 x 250 box with a list of texts and "确定",
// popping in over the key window. The first row is chosen to begin with (none for an empty
// list, -1); a tap chooses another; "确定" closes the panel and reports the chosen index. While
// the panel shows, the screen under it takes no touches.
//
// The owner keeps it in a QPointer, removes it when the choice arrives and deletes it.
class CustomiziedAlertForIOS7 : public View, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kPanelHex = "#0072bb";
    static constexpr double kRowHeight = 44;

    static CustomiziedAlertForIOS7* initWithDataSource(const QStringList& dataArray);
    // For an owner that keeps its panel in `slot`: the panel it still holds goes, and a new one
    // with `dataArray`, reporting to `delegate`, shows in its place.
    static void showInSlot(QPointer<CustomiziedAlertForIOS7>& slot, const QStringList& dataArray,
                           CustomizedAlertViewDelegate* delegate, View* view);
    // Takes the owner's panel away once its choice has arrived.
    static void releaseSlot(QPointer<CustomiziedAlertForIOS7>& slot);
    ~CustomiziedAlertForIOS7() override;

    CustomizedAlertViewDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(CustomizedAlertViewDelegate* delegate) { _delegate = delegate; }
    long currentIndex() const { return _currentIndex; }
    QStringList dataArray() const { return _dataArray; }
    TableView* tableView() const { return _tableView; }
    Button* confirmButton() const { return _confirmButton; }

    // Centred on the key window, 50 points above its middle; the view is not used.
    void showInView(View* view);
    // Takes the panel away, gives the screen its touches back and reports the choice.
    void hideAlertAction();
    // The panel has no cancel: Escape and the other ways back leave it and its screen as they are.
    bool cancelByRider() override { return true; }
    // While it shows, the screen under it takes no touches: a screen reader and the keyboard
    // reach only the panel too.
    bool accessibilityViewIsModal() const override { return true; }
    // Up and Down move the choice as a tap on the row would; Return on "确定" confirms it.
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers) override;

private:
    explicit CustomiziedAlertForIOS7(const QStringList& dataArray);
    void popIn();
    void releaseTouchBlock();

    int numberOfRowsInSection(TableView*, int) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    QStringList _dataArray;
    long _currentIndex = 0;
    DelegateRef<CustomizedAlertViewDelegate> _delegate;
    TableView* _tableView = nullptr;
    Button* _confirmButton = nullptr;
    QPointer<View> _blockedRootView;
};
