#include "Platform/UI/Font.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

QString Font::familyName()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

QFont Font::toQFont() const
{
    QFont font;
    font.setFamilies({familyName(), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pointSize))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double Font::lineHeight() const
{
    return std::ceil(QFontMetricsF(toQFont()).height());
}

QSizeF Font::sizeOfText(const QString& text, double maxWidth) const
{
    const QFontMetricsF metrics(toQFont());
    if (maxWidth <= 0) {
        double width = 0;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        return {std::ceil(width), std::ceil(metrics.height()) * lines.size()};
    }
    const QRectF rect = metrics.boundingRect(QRectF(0, 0, maxWidth, 1e6), Qt::TextWordWrap, text);
    return {std::ceil(rect.width()), std::ceil(rect.height())};
}
