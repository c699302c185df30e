#pragma once

#include <QPointer>
#include <QString>

#include "Platform/UI/View.h"

class Label;

// A short message in a dark rounded box over the key window, gone after `duration` seconds.
// A new toast replaces the one on screen. Touches pass through it.
class Toast : public View {
    Q_OBJECT
public:
    static Toast* showText(const QString& text, double duration = 2.0);
    // The toast on screen now, or nullptr.
    static Toast* current();

    QString text() const;
    double duration() const { return _duration; }

private:
    Toast(const QString& text, double duration);
    void place();

    Label* _label = nullptr;
    double _duration;
};
