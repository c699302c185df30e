/*
 * Turns a Font value into a QFont and measures text with Qt's metrics. When FontFallback reports
 * characters drawn in another family, sizeOfText lays the text out line by line with a QTextLayout
 * instead, so the measured width matches what is drawn.
 */
#include "Platform/UI/Font.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

#include "Platform/UI/detail/FontFallback.h"

QString Font::familyName()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

QFont Font::toQFont() const
{
    QFont font;
    font.setFamilies({familyName(), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    // pointSize is used as a pixel size, rounded and never below 1: 16.5 gives 17 and 0.3 gives 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pointSize))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double Font::lineHeight() const
{
    // Rounded up to a whole number: a metric height of 19.2 gives 20.
    return std::ceil(QFontMetricsF(toQFont()).height());
}

QSizeF Font::sizeOfText(const QString& text, double maxWidth) const
{
    const QFontMetricsF metrics(toQFont());
    if (FontFallback::needed(text)) {
        // Some characters are drawn in another family: measure them as they are drawn.
        QString laid = text;
        // QTextLayout lays out one paragraph, and line separators make it break lines where the
        // text had newlines.
        laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(laid, toQFont());
        layout.setFormats(FontFallback::rangesFor(laid));
        QTextOption option;
        option.setWrapMode(maxWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        double width = 0, height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Without a width limit each line gets an effectively unbounded width, so only the
            // line separators break lines.
            line.setLineWidth(maxWidth > 0 ? maxWidth : 1e7);
            width = std::max(width, line.naturalTextWidth());
            height += line.height();
        }
        layout.endLayout();
        return {std::ceil(width), std::ceil(height)};
    }
    if (maxWidth <= 0) {
        double width = 0;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        // Each newline-separated line counts one rounded-up line height, so empty text still
        // measures one line tall with zero width.
        return {std::ceil(width), std::ceil(metrics.height()) * lines.size()};
    }
    const QRectF rect = metrics.boundingRect(QRectF(0, 0, maxWidth, 1e6), Qt::TextWordWrap, text);
    return {std::ceil(rect.width()), std::ceil(rect.height())};
}
