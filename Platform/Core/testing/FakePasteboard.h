#pragma once

#include "Platform/Core/Pasteboard.h"

// A pasteboard that keeps its text in memory.
class FakePasteboard : public Pasteboard {
public:
    QString string() const override { return _text; }
    void setString(const QString& text) override { _text = text; }

private:
    QString _text;
};
