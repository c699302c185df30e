#pragma once

class QInputMethodEvent;
class QWidget;

// Whether the desktop's input method is composing in a text input (a pinyin syllable typed but
// not yet turned into characters). Keys such as Escape belong to the composition then.
namespace InputComposition {

// For the inputs: every input-method event they take.
void note(QWidget* input, const QInputMethodEvent* event);
bool isComposing(const QWidget* input);

}  // namespace InputComposition
