#pragma once

#include "Platform/UI/View.h"

// A view on the map that takes its own taps (a pin, a callout): the map's tap and double tap
// never begin on it, and a touch that lifts where it went down calls tapped(). A drag that
// starts on it still moves the map.
class MapTapView : public View {
    Q_OBJECT
public:
    using View::View;

    void touchesBegan(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;

protected:
    virtual void tapped() {}

private:
    QPointF _touchStart;
};
