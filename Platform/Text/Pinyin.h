#pragma once

#include <QString>

// Chinese to pinyin: Han characters become their Latin reading without tone marks (ICU's
// "Han-Latin; Latin-ASCII"); spaces are removed and the result lower-cased, so "嵘洲" gives
// "rongzhou". Other text passes through lower-cased. An empty text when the converter cannot
// be made.
namespace Pinyin {

QString fromChinese(const QString& text);

}  // namespace Pinyin
