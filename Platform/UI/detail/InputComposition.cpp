/*
 * Keeps the composing flag as a dynamic property on the input widget itself; a null widget reads
 * as not composing.
 */
#include "Platform/UI/detail/InputComposition.h"

#include <QInputMethodEvent>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kComposing = "inputMethodComposing";
}

void InputComposition::note(QWidget* input, const QInputMethodEvent* event)
{
    // An empty preedit clears the flag.
    if (input && event)
        input->setProperty(kComposing, !event->preeditString().isEmpty());
}

bool InputComposition::isComposing(const QWidget* input)
{
    return input && input->property(kComposing).toBool();
}
