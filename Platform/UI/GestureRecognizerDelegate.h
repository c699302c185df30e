/*
 * Declares the delegate hooks. By default a recognizer may begin, takes every touch and does not
 * recognize together with another recognizer, so a delegate overrides only what it changes.
 */
#pragma once

#include "Platform/UI/View.h"

class GestureRecognizer;

// Optional hooks of a recognizer (every method has a default answer).
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer*) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer*,
                                                                                     GestureRecognizer*)
    {
        return false;
    }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer*, const Touch&) { return true; }
};
