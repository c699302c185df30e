/*
 * Implements a row whose content view follows a horizontal pan over a background view that holds
 * an icon and a label. On each move it builds a SwipeGeometry from the live views, asks
 * swipeDragLook for the look and kind, applies that look, and reports kind changes to the
 * delegate. On release, a two-step bounce returns the content and then reports the kind reached.
 * triggerSwipeWithType drives the same background from code and slides the content off screen.
 * These paths share _dragStart, the content's centre x when a drag began, and _currentSwipe.
 */
#include "Classes/Widget/SlideActCell.h"

#include <cmath>

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/PanGestureRecognizer.h"

SlideActCell::SlideActCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
    configureCell();
}

void SlideActCell::configureCell()
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
    // The content covers the background until it slides away.
    contentView()->setBackgroundColor(Color::whiteColor());
    // The guards let configureCell run again without stacking a second background, icon or label.
    if (!backgroundView()) {
        auto* background = new View(bounds());
        background->setBackgroundColor(defaultBackgroundColor);
        setBackgroundView(background);
    }
    if (!_icon) {
        _icon = new ImageView(QRectF(0, 0, 40, 40));
        _icon->setContentMode(ContentMode::ScaleAspectFit);
        // Hidden until a drag fades it in from alpha 0.
        _icon->setAlpha(0);
        backgroundView()->addSubview(_icon);
    }
    if (!_backgroudLabel) {
        _backgroudLabel = new Label(QRectF(10, 15, 100, 30));
        _backgroudLabel->setFont(Font::systemFontOfSize(12));
        _backgroudLabel->setTextColor(Color::whiteColor());
        _backgroudLabel->setBackgroundColor(Color::clearColor());
        backgroundView()->addSubview(_backgroudLabel);
    }
    // Removes the previous recognizer, so running the configuration again never leaves two pans on
    // the content.
    if (_gesture)
        contentView()->removeGestureRecognizer(_gesture);
    _gesture = new PanGestureRecognizer();
    _gesture->addTarget(this, &SlideActCell::gestureHappened);
    _gesture->setDelegate(this);
    contentView()->addGestureRecognizer(_gesture);
    // A drag becomes long at two thirds of the content's current width, e.g. 0.66 x 320 = 211.2;
    // setShortSwipeLength can change this later.
    _shortSwipeLength = 0.66 * contentView()->width();
    colorSet = SwipeCellColorSet::defaultColorSet();
    defaultBackgroundColor = Color::lightGrayColor();
}

void SlideActCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    View* content = contentView();
    // Puts the content back at x = 0, in case the previous use left it slid away by
    // triggerSwipeWithType.
    content->setCenter(QPointF(content->width() / 2, content->center().y()));
    _currentSwipe = SwipeTypeNone;
}

void SlideActCell::gestureHappened(GestureRecognizer* recognizer)
{
    // Only pans drive the slide; any other recognizer is ignored.
    auto* pan = qobject_cast<PanGestureRecognizer*>(recognizer);
    if (!pan)
        return;
    View* content = contentView();
    // Measured in the cell from where the pan began, positive to the right.
    const double x = pan->translationInView(this).x();
    switch (pan->state()) {
    case GestureRecognizer::State::Began:
        // Remembered so that each move places the content at start + translation and the bounce
        // returns it to this point.
        _dragStart = recognizer->view() ? recognizer->view()->center().x() : content->center().x();
        break;
    case GestureRecognizer::State::Changed: {
        content->setCenter(QPointF(_dragStart + x, content->center().y()));
        // Kept so the delegate hears only real changes of kind.
        const int before = _currentSwipe;
        SwipeGeometry g;
        g.iconWidth = _icon->width();
        g.labelWidth = _backgroudLabel->width();
        g.cellWidth = width();
        g.contentHeight = content->height();
        g.shortSwipeLength = _shortSwipeLength;
        g.contentLeft = content->x();
        g.contentRight = content->x() + content->width();
        // At a translation of exactly 0 no look comes back, and the kind keeps its last value.
        if (const std::optional<SwipeDragLook> look = swipeDragLook(x, g)) {
            applyLook(*look);
            _currentSwipe = look->kind;
        }
        if (_currentSwipe != before) {
            if (SlideActCellDelegate* d = delegate())
                d->swipeCellSwipeTypeChangedFromTo(this, before, _currentSwipe);
        }
        break;
    }
    case GestureRecognizer::State::Ended:
        // Passes the kind reached at the last move; a drag that ended under the threshold reports
        // 0.
        runBounceAnimationFromPoint(pan->translationInView(this), _currentSwipe);
        break;
    default:
        break;
    }
}

void SlideActCell::applyLook(const SwipeDragLook& look)
{
    _backgroudLabel->setCenter(look.labelCenter);
    _backgroudLabel->setTextAlignment(look.leftward ? TextAlignment::Right : TextAlignment::Left);
    _icon->setImage(imageSet.forType(look.imageOf));
    // Under the threshold the background keeps the default colour and that side's text; past it,
    // the background and text switch to the kind's own colour and text.
    if (look.showsDefault) {
        backgroundView()->setBackgroundColor(defaultBackgroundColor);
        // A leftward drag uncovers the right side, hence defaultRightText.
        _backgroudLabel->setText(look.leftward ? defaultRightText : defaultLeftText);
    } else {
        backgroundView()->setBackgroundColor(colorSet.forType(look.kind));
        _backgroudLabel->setText(textSet.forType(look.kind));
    }
    _icon->setCenter(look.iconCenter);
    _icon->setAlpha(look.iconAlpha);
}

void SlideActCell::runBounceAnimationFromPoint(const QPointF& point, int fromType)
{
    // Example: released at x = 120 with a 40-point icon, bounce = 120 / 60 x 8 = 16, so the
    // content first overshoots 16 points to the left of its start.
    const double bounce = swipeBounceDistance(point.x(), _icon->width());
    // The QPointer lets each animation block return early if the cell is destroyed before it runs.
    QPointer<SlideActCell> self(this);
    View::animateWithDuration(
        0.25,
        [self, bounce] {
            if (!self)
                return;
            View* content = self->contentView();
            content->setCenter(QPointF(self->_dragStart - bounce, content->center().y()));
            self->_icon->setAlpha(0);
        },
        [self, fromType](bool) {
            if (!self)
                return;
            // The second, shorter step settles the content exactly at its starting centre; the
            // delegate hears the kind only after this step ends.
            View::animateWithDuration(
                0.15,
                [self] {
                    if (!self)
                        return;
                    View* content = self->contentView();
                    content->setCenter(QPointF(self->_dragStart, content->center().y()));
                },
                [self, fromType](bool) {
                    if (!self)
                        return;
                    if (SlideActCellDelegate* d = self->delegate())
                        d->swipeCellTriggeredSwipeWithType(self, fromType);
                });
        });
}

void SlideActCell::triggerSwipeWithType(int type)
{
    // Only kinds 1 to 4 act; 0 or any other value returns without changing anything.
    if (type < SwipeTypeShortRight || type > SwipeTypeLongLeft)
        return;
    backgroundView()->setBackgroundColor(colorSet.forType(type));
    _icon->setImage(imageSet.forType(type));
    _backgroudLabel->setText(textSet.forType(type));
    runSwipeAnimationForType(type);
}

void SlideActCell::runSwipeAnimationForType(int type)
{
    View* content = contentView();
    const double iconHalf = _icon->width() / 2;
    const double contentHalf = content->width() / 2;
    const double midY = content->height() / 2;
    // These values apply to a kind that is neither right nor left: the icon stays put and fades
    // out, and the content returns to _dragStart.
    double iconTo = _icon->center().x();
    double contentTo = _dragStart;
    double iconAlpha = 0;
    if (isRightSwipeType(type)) {
        // Example with a 320-point cell and content and a 40-point icon: the icon ends centred at
        // 340 and the content at 530, spanning 370 to 690, so both leave past the right edge.
        _icon->setCenter(QPointF(content->center().x() - contentHalf - iconHalf - 10, midY));
        iconTo = width() + iconHalf + 10;
        contentTo = iconTo + contentHalf + iconHalf + 10;
        iconAlpha = 1;
    } else if (isLeftSwipeType(type)) {
        _icon->setCenter(QPointF(content->center().x() + contentHalf + iconHalf + 10, midY));
        iconTo = -(iconHalf + 10);
        // Mirrored: with the same sizes the icon ends at -30 and the content at -220, both past
        // the left edge.
        contentTo = iconTo - (contentHalf + iconHalf + 10);
        iconAlpha = 1;
    }
    QPointer<SlideActCell> self(this);
    // There is no completion block, so the delegate is not told of a swipe made in code.
    View::animateWithDuration(0.25, 0, View::AnimationCurve::Linear, [self, iconTo, contentTo, iconAlpha, midY] {
        if (!self)
            return;
        self->_icon->setCenter(QPointF(iconTo, midY));
        self->_icon->setAlpha(iconAlpha);
        View* content = self->contentView();
        content->setCenter(QPointF(contentTo, content->center().y()));
    });
}

bool SlideActCell::gestureRecognizerShouldBegin(GestureRecognizer* recognizer)
{
    // Long presses may always begin, so the row's own long press keeps working.
    if (qobject_cast<LongPressGestureRecognizer*>(recognizer))
        return true;
    auto* pan = qobject_cast<PanGestureRecognizer*>(recognizer);
    if (!pan)
        return true;
    const QPointF t = pan->translationInView(this);
    // Example: a translation of (5, 12) is more vertical than horizontal, so the pan does not
    // begin.
    return std::abs(t.y()) < std::abs(t.x());
}

bool SlideActCell::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer*,
                                                                                       GestureRecognizer*)
{
    // Other recognizers may run alongside the pan only while it has not yet started tracking.
    return _gesture && _gesture->state() == GestureRecognizer::State::Possible;
}
