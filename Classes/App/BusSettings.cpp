/*
 * Reads the rider's real-time settings from user defaults and turns each stored row index into the
 * value the app acts on and the text the settings screens show. Each setting has a mapper that
 * turns any index into a reading, plus a getter that applies that mapper to the stored value.
 * choiceRows, currentChoiceRow and valueTextForSetting reuse the same mappers, so a shown value is
 * the one acted on. Settings are addressed by row 0-3, in the order refresh time, mode, num,
 * notify.
 */
#include "Classes/App/BusSettings.h"

#include <cmath>

#include "Platform/Core/AppResources.h"
#include "Platform/Core/UserDefaults.h"

namespace BusSettings {
namespace {

QString tr(const char* key)
{
    return AppResources::localizedString(QString::fromLatin1(key));
}

int stored(const char* key)
{
    return UserDefaults::standard().integerForKey(QString::fromLatin1(key));
}

// Refresh intervals in seconds, indexed by the stored row; choiceRows lists them in this order and
// refreshRow maps them back.
constexpr int kIntervals[] = {5, 15, 30};

}  // namespace

QString keyOfSettingIndex(int index)
{
    // An index outside 0-3 gives an empty key, which valueTextForSetting turns into an empty text.
    static const char* const keys[] = {kRefreshTime, kMode, kNum, kNotify};
    return index >= 0 && index < 4 ? QString::fromLatin1(keys[index]) : QString();
}

int refreshIntervalForStored(const QString& text)
{
    bool ok = false;
    // The parsed number is truncated, so "1.7" gives 15 s and "2.99" gives 30 s, while "3", "-0.5"
    // or "nan" fall back to 5 s; the range check keeps int(value) within kIntervals.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value >= 3)
        return kIntervals[0];
    return kIntervals[int(value)];
}

int refreshTimeInterval()
{
    return refreshIntervalForStored(UserDefaults::standard().stringForKey(QString::fromLatin1(kRefreshTime)));
}

int refreshRow()
{
    const int seconds = refreshTimeInterval();
    // refreshTimeInterval returns only 5, 15 or 30, so row 0 stands for 5 s.
    return seconds == 15 ? 1 : seconds == 30 ? 2 : 0;
}

int modeForIndex(int index)
{
    return index >= 0 && index <= 3 ? index : 3;
}

int getSettingMode()
{
    return modeForIndex(stored(kMode));
}

int numForIndex(int index)
{
    return index >= 0 && index <= 2 ? index : 0;
}

int getSettingNum()
{
    return numForIndex(stored(kNum));
}

int notifyDistanceForIndex(int index)
{
    // For example, 0 gives 100, 1 gives 300, 2 gives 500, and 5 gives 0.
    return index >= 0 && index <= 2 ? 100 + 200 * index : 0;
}

int getSettingDis()
{
    return notifyDistanceForIndex(stored(kNotify));
}

QStringList choiceRows(int settingIndex)
{
    QStringList rows;
    switch (settingIndex) {
    case 0:
        for (int seconds : kIntervals)
            rows << QStringLiteral("%1%2").arg(seconds).arg(tr("Second"));
        break;
    case 1:
        for (int i = 0; i < 4; ++i)
            rows << AppResources::localizedString(QStringLiteral("Mode%1").arg(i));
        break;
    case 2:
        // The rows show 1-3 while the stored index is 0-2; valueTextForSetting adds 1 to match.
        for (int i = 1; i <= 3; ++i)
            rows << QStringLiteral("%1%2%3").arg(tr("Before")).arg(i).arg(tr("Station"));
        break;
    // The order matches notifyDistanceForIndex: row 0 is 100, row 1 is 300, row 2 is 500.
    case 3: rows << QStringLiteral("100米内") << QStringLiteral("300米内") << QStringLiteral("500米内"); break;
    default: break;
    }
    return rows;
}

int currentChoiceRow(int settingIndex)
{
    switch (settingIndex) {
    case 0: return refreshRow();
    case 1: return getSettingMode();
    case 2: return getSettingNum();
    case 3: {
        const int index = stored(kNotify);
        // Unlike the other rows, notify is not clamped: an out-of-range index marks no row, while
        // getSettingDis reads the same index as 0 m.
        return index >= 0 && index <= 2 ? index : -1;
    }
    default: return -1;
    }
}

QString valueTextForSetting(int settingIndex, int value)
{
    switch (settingIndex) {
    // The integer goes through the string parser, so 1 shows "15" and 9 shows "5".
    case 0: return QStringLiteral("%1%2").arg(refreshIntervalForStored(QString::number(value))).arg(tr("Second"));
    case 1: return AppResources::localizedString(QStringLiteral("Mode%1").arg(modeForIndex(value)));
    case 2: return QStringLiteral("%1%2%3").arg(tr("Before")).arg(numForIndex(value) + 1).arg(tr("Station"));
    case 3: return QStringLiteral("%1米").arg(notifyDistanceForIndex(value));
    default: return QString();
    }
}

QString valueTextForSetting(int settingIndex)
{
    // The refresh time is read as a string because it may hold a float; the other rows are read
    // with integerForKey.
    if (settingIndex == 0)
        return QStringLiteral("%1%2").arg(refreshTimeInterval()).arg(tr("Second"));
    const QString key = keyOfSettingIndex(settingIndex);
    return key.isEmpty() ? QString() : valueTextForSetting(settingIndex, UserDefaults::standard().integerForKey(key));
}

QString settingTitle(int settingIndex)
{
    // A negative index gives the screen title; any other index builds the key "Setting<n>", even
    // beyond 3.
    if (settingIndex < 0)
        return tr("Setting");
    return AppResources::localizedString(QStringLiteral("Setting%1").arg(settingIndex));
}

QList<QStringList> settingRows()
{
    QStringList titles;
    QStringList values;
    for (int i = 0; i < 4; ++i) {
        titles << settingTitle(i);
        values << valueTextForSetting(i);
    }
    // Two parallel lists of four entries each, in row order.
    return {titles, values};
}

}  // namespace BusSettings
