/*
 * Gives gtest PrintTo overloads so failing expectations print a QString in quotes, a QSizeF as "w
 * x h" and a QRectF as "(x, y, w, h)".
 */
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <ostream>

// Readable failure messages for Qt values.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QSizeF& s, std::ostream* os)
{
    *os << s.width() << " x " << s.height();
}

inline void PrintTo(const QRectF& r, std::ostream* os)
{
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
