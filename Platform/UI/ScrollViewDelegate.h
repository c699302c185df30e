/*
 * Callbacks a scroll view's delegate may override, one each for a scroll, a drag starting and
 * ending, deceleration ending and an animated offset ending; each default does nothing.
 */
#pragma once

class ScrollView;

// Optional callbacks of a scroll view.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewWillBeginDragging(ScrollView*) {}
    virtual void scrollViewDidEndDragging(ScrollView*, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView*) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView*) {}
};
