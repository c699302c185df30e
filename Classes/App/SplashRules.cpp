/*
 * Pure helpers for the start screen. They choose which of the server's pictures to show by end
 * date, and place a stored picture's file name in the documents folder after checking it. They
 * also pick the launch picture for the screen size, and match city names with accents and case
 * ignored.
 */
#include "Classes/App/SplashRules.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <QTimeZone>

#include "Platform/Core/AppPaths.h"

namespace SplashRules {

StartScreenPick pickStartScreen(const QStringList& endTexts, const QDateTime& now)
{
    StartScreenPick pick;
    // A single picture is chosen without reading its date, even when that date has passed.
    if (endTexts.size() == 1) {
        pick.chosen = 0;
        return pick;
    }
    for (int i = 0; i < endTexts.size(); ++i) {
        // The calendar year, as the server writes it; by the week-numbering year an end date
        // in the last days of December would read as a year later.
        const QDate end = QDate::fromString(endTexts.at(i).trimmed(), QStringLiteral("yyyy-MM-dd"));
        // A picture ending on day D counts as current until midnight at the start of D, in now's
        // time zone.
        if (end.isValid() && QDateTime(end, QTime(0, 0), now.timeZone()) > now) {
            pick.chosen = i;
            return pick;
        }
        // Each picture before the chosen one is listed as expired, whether it has passed or its
        // date is unreadable. When none is chosen, every index is listed and chosen keeps its
        // default.
        pick.expired.append(i);
    }
    return pick;
}

QString storedPictureFile(const QString& documents, const QString& stored)
{
    // Only the file name is kept, so any folder in the stored path is dropped.
    const QString name = QFileInfo(stored).fileName();
    const QLatin1StringView suffix(".png");
    if (!name.endsWith(suffix) || !AppPaths::isSafeFileToken(name.chopped(suffix.size())))
        return QString();
    return QDir(documents).filePath(name);
}

QString launchPictureName(const QSizeF& screenPixels)
{
    // Only a 640×1136 pixel screen gets the tall picture, and every other size gets the default
    // one.
    if (qRound(screenPixels.width()) == 640 && qRound(screenPixels.height()) == 1136)
        return QStringLiteral("Default-568h@2x.png");
    return QStringLiteral("Default@2x.png");
}

namespace {
QString folded(const QString& text)
{
    // Compatibility decomposition, followed by dropping the non-spacing marks, removes accents;
    // case folding comes after that.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}
}  // namespace

bool nameContains(const QString& name, const QString& part)
{
    return folded(name).contains(folded(part));
}

int indexOfEditionCity(const QList<City>& cities)
{
    const QString edition = QString::fromUtf8(kEditionCityName);
    for (int i = 0; i < cities.size(); ++i) {
        if (nameContains(cities.at(i).name, edition))
            return i;
    }
    // -1 when no city's name contains the edition city's name.
    return -1;
}

}  // namespace SplashRules
