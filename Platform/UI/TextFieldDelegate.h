#pragma once

class TextField;

// Optional callbacks of a text field.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void textFieldDidBeginEditing(TextField*) {}
    virtual void textFieldDidEndEditing(TextField*) {}
    // Return pressed; the field sends EditingDidEndOnExit whatever the answer.
    virtual bool textFieldShouldReturn(TextField*) { return true; }
};
