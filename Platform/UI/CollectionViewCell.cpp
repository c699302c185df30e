/*
 * Cells build a content view that fills their frame, keep optional background and
 * selected-background views behind it, and show the selected background only while selected or
 * highlighted. Touches are passed on to the collection view that is the cell's superview: a touch
 * beginning goes to cellTouchBegan, a touch ending inside the bounds goes to cellTapped, and any
 * other ending or a cancel only clears the highlight.
 */
#include "Platform/UI/CollectionViewCell.h"

#include "Platform/UI/CollectionView.h"

CollectionReusableView::CollectionReusableView(const QRectF& frame) : View(frame) {}

CollectionViewCell::CollectionViewCell(const QRectF& frame) : CollectionReusableView(frame)
{
    // The content view starts at the cell's origin with the frame's size; the flexible width and
    // height let it follow later size changes.
    _contentView = new View(QRectF(QPointF(0, 0), frame.size()));
    _contentView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(_contentView);
}

void CollectionViewCell::setBackgroundView(View* view)
{
    // Passing the view already installed returns here; otherwise the delete below would destroy
    // the very view being set.
    if (_backgroundView == view)
        return;
    delete _backgroundView.data();
    _backgroundView = view;
    // Index 0 puts the background behind every other subview, the content view included.
    if (view)
        insertSubviewAtIndex(view, 0);
    updateBackgrounds();
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(View* view)
{
    if (_selectedBackgroundView == view)
        return;
    delete _selectedBackgroundView.data();
    _selectedBackgroundView = view;
    // The selected background sits directly below the content view, so it covers the plain
    // background.
    if (view)
        insertSubviewBelowSubview(view, _contentView);
    updateBackgrounds();
    setNeedsLayout();
}

void CollectionViewCell::setSelected(bool selected)
{
    _selected = selected;
    updateBackgrounds();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    _highlighted = highlighted;
    updateBackgrounds();
}

void CollectionViewCell::updateBackgrounds()
{
    if (_selectedBackgroundView)
        _selectedBackgroundView->setHidden(!(_selected || _highlighted));
}

CollectionView* CollectionViewCell::collectionView() const
{
    return qobject_cast<CollectionView*>(superview());
}

void CollectionViewCell::prepareForReuse()
{
    // Clears both flags so a reused cell shows nothing of the item it held before.
    setHighlighted(false);
    setSelected(false);
}

void CollectionViewCell::layoutSubviews()
{
    const QRectF full(QPointF(0, 0), size());
    _contentView->setFrame(full);
    if (_backgroundView)
        _backgroundView->setFrame(full);
    if (_selectedBackgroundView)
        _selectedBackgroundView->setFrame(full);
}

void CollectionViewCell::touchesBegan(const Touch&)
{
    if (CollectionView* view = collectionView())
        view->cellTouchBegan(this);
}

void CollectionViewCell::touchesEnded(const Touch& touch)
{
    CollectionView* view = collectionView();
    // The location is in the cell's own coordinates; a finger lifted outside the bounds only
    // removes the highlight.
    if (view && bounds().contains(touch.locationInView(this)))
        view->cellTapped(this);
    else
        setHighlighted(false);
}

void CollectionViewCell::touchesCancelled(const Touch&)
{
    setHighlighted(false);
}
