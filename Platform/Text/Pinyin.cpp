#include "Platform/Text/Pinyin.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace Pinyin {

QString fromChinese(const QString& text)
{
    // One converter for the process; ICU transliterators are not safe to share between
    // threads while they run, hence the lock.
    static std::mutex mutex;
    static std::unique_ptr<icu::Transliterator> converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!converter)
        return QString();
    icu::UnicodeString value(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    {
        std::lock_guard lock(mutex);
        converter->transliterate(value);
    }
    QString latin = QString::fromUtf16(reinterpret_cast<const char16_t*>(value.getBuffer()), value.length());
    latin.remove(QLatin1Char(' '));
    return latin.toLower();
}

}  // namespace Pinyin
