#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

#include "Platform/UI/View.h"

// Views that must draw outside their owner's superview, which would clip them (the callout of a
// map pin, a bubble over a strip). The owner holds the overlay (it goes with the owner); its
// view is drawn above everything else in a host view (the owner's window unless another
// ancestor is named), at a frame given in the owner's coordinates, and follows the owner when
// the owner or one of its superviews moves or scrolls. It hides while the owner is not shown.
// Touches on its views go to them; what they do not handle goes on to the host, not the owner.
class Overlay : public QObject {
    Q_OBJECT
public:
    explicit Overlay(View* owner, View* host = nullptr);
    ~Overlay() override;

    View* owner() const { return _owner; }
    // The overlay's root view: add the pieces to it. Its frame is set with setFrame.
    View* view() const { return _view; }
    // Where the overlay's view stands, in the owner's coordinates (may reach past the owner).
    QRectF frame() const { return _frame; }
    void setFrame(const QRectF& frameInOwner);
    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden);

    // Places the view again now (the layer calls it when a view moves).
    void reposition();
    // A view moved, scrolled or changed visibility: overlays of owners inside it follow.
    static void viewChanged(const View* view);

private:
    View* hostView() const;
    void scheduleReposition();

    QPointer<View> _owner;
    QPointer<View> _host;
    QPointer<View> _view;
    QRectF _frame;
    bool _hidden = false;
    bool _scheduled = false;
};
