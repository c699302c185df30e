#pragma once

#include <QPointer>
#include <QString>

#include "Classes/Widget/SwipeCellSets.h"
#include "Classes/Widget/SwipeType.h"
#include "Platform/UI/Delegate.h"
#include "Platform/UI/GestureRecognizerDelegate.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/TableViewCell.h"

class GestureRecognizer;
class ImageView;
class Label;

class SlideActCell;

// What a swipe cell tells its owner.
class SlideActCellDelegate {
public:
    virtual ~SlideActCellDelegate() = default;
    // After the release animation, for every release (kind 0 when the drag never counted).
    virtual void swipeCellTriggeredSwipeWithType(SlideActCell* cell, int type) = 0;
    // During a drag, whenever the kind changes.
    virtual void swipeCellSwipeTypeChangedFromTo(SlideActCell* /*cell*/, int /*from*/, int /*to*/) {}
};

// A row whose content slides sideways under the finger. Behind it the background view shows an
// icon and a text saying what releasing will do, on a colour that changes with the distance:
// short and long to the right, short and long to the left (SwipeType). Released, the content
// springs back with a small bounce and the delegate hears the kind. Only a mostly horizontal
// pan starts a drag; a vertical one is left to the table's scrolling.
class SlideActCell : public TableViewCell, private GestureRecognizerDelegate {
    Q_OBJECT
public:
    explicit SlideActCell(TableViewCellStyle style = TableViewCellStyle::Default,
                          const QString& reuseIdentifier = QString());

    ImageView* icon() const { return _icon; }
    Label* backgroudLabel() const { return _backgroudLabel; }
    double shortSwipeLength() const { return _shortSwipeLength; }
    void setShortSwipeLength(double length) { _shortSwipeLength = length; }
    SwipeCellImageSet imageSet;
    SwipeCellColorSet colorSet;
    SwipeCellTextSet textSet;
    Color defaultBackgroundColor;
    QString defaultLeftText;   // while a right drag does not count yet
    QString defaultRightText;  // while a left drag does not count yet
    SlideActCellDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(SlideActCellDelegate* delegate) { _delegate = delegate; }
    PanGestureRecognizer* gesture() const { return _gesture; }
    double dragStart() const { return _dragStart; }
    int currentSwipe() const { return _currentSwipe; }

    // A swipe made in code: the kind's look, then the content leaves to that side (kinds 1-4);
    // kind 0 brings the content back and fades the icon.
    void triggerSwipeWithType(int type);

    void prepareForReuse() override;

protected:
    // Builds what is missing (background view, icon, label) and a fresh pan recogniser.
    void configureCell();
    void gestureHappened(GestureRecognizer* recognizer);
    void runBounceAnimationFromPoint(const QPointF& point, int fromType);
    void runSwipeAnimationForType(int type);

private:
    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer* recognizer,
                                                                             GestureRecognizer* other) override;
    void applyLook(const SwipeDragLook& look);

    ImageView* _icon = nullptr;
    Label* _backgroudLabel = nullptr;
    QPointer<PanGestureRecognizer> _gesture;
    double _shortSwipeLength = 0;
    DelegateRef<SlideActCellDelegate> _delegate;
    double _dragStart = 0;
    int _currentSwipe = SwipeTypeNone;
};
