#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"

// A text whose ranges carry their own font or colour ("开往 " in 16 points, the station in 22).
// Ranges are in UTF-16 units; what a range does not set comes from the label.
class AttributedString {
public:
    struct Run {
        int start = 0;
        int length = 0;
        std::optional<Font> font;
        std::optional<Color> color;
    };

    AttributedString() = default;
    explicit AttributedString(const QString& text) : _text(text) {}

    QString string() const { return _text; }
    int length() const { return static_cast<int>(_text.size()); }
    void addFont(const Font& font, int start, int length);
    void addColor(const Color& color, int start, int length);
    const QList<Run>& runs() const { return _runs; }
    bool isEmpty() const { return _text.isEmpty(); }

private:
    QString _text;
    QList<Run> _runs;
};
