#pragma once

class TextView;

// Optional callbacks of a text view.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    // Asked when the rider taps into the text; false keeps the keyboard away.
    virtual bool textViewShouldBeginEditing(TextView*) { return true; }
    virtual void textViewDidBeginEditing(TextView*) {}
    virtual void textViewDidEndEditing(TextView*) {}
    // The rider changed the text (not sent for setText).
    virtual void textViewDidChange(TextView*) {}
};
