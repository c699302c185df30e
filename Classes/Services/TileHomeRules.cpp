/*
 * Lays out the home tiles and checks what a tile may open. tileFrames places big tiles down the
 * left column first, then fills the remaining slots with small tiles in order. Tags encode page
 * and index so a tap can find its tile. The nearest-station bar and the web, phone and app links
 * each return nothing or empty text when the input is refused.
 */
#include "Classes/Services/TileHomeRules.h"

#include <QRegularExpression>
#include <QUrl>
#include <cmath>

#include "Classes/App/UrlSchemeRules.h"

namespace TileHomeRules {

namespace {
HomeCell tile(int cellType, const char* color, const char* title, const char* localImg, int activeType)
{
    HomeCell cell;
    cell.cellType = cellType;
    cell.color = QString::fromLatin1(color);
    cell.title = QString::fromUtf8(title);
    cell.localImg = QString::fromLatin1(localImg);
    cell.activeType = activeType;
    return cell;
}
constexpr double kRowStep = 107;
constexpr double kSlotHeight = 102;
constexpr double kBigWidth = 150;
constexpr double kSmallWidth = 72;
constexpr double kSmallX = 155;
constexpr double kSecondSmallX = 78;
}  // namespace

QList<HomeCell> builtInTiles()
{
    return {tile(1, "#55c3f3", "线路查询", "icon_home_line", 3), tile(0, "#58db74", "站点查询", "icon_home_station", 4),
            tile(1, "", "", "icon_home_transfer", 5)};
}

QList<std::optional<QRectF>> tileFrames(const QList<HomeCell>& page)
{
    QList<std::optional<QRectF>> frames(page.size());
    // bigUsed marks the rows taken by a big tile; big tiles take rows from the top down, so
    // nextBig also counts how many have been placed.
    bool bigUsed[4] = {false, false, false, false};
    int nextBig = 0;
    for (int i = 0; i < page.size(); ++i) {
        if (page.at(i).cellType != 1 || nextBig >= 4)
            continue;
        frames[i] = QRectF(0, nextBig * kRowStep, kBigWidth, kSlotHeight);
        bigUsed[nextBig++] = true;
    }
    // The empty slots in order, row by row: a big slot holds two small tiles.
    QList<QRectF> free;
    // Example: with two big tiles in rows 0 and 1, the free slots are (155,0), (155,107), (0,214),
    // (78,214), (155,214) and onward, so the first small tile goes to the right of the first big
    // one.
    for (int r = 0; r < 4; ++r) {
        if (!bigUsed[r]) {
            free.append(QRectF(0, r * kRowStep, kSmallWidth, kSlotHeight));
            free.append(QRectF(kSecondSmallX, r * kRowStep, kSmallWidth, kSlotHeight));
        }
        free.append(QRectF(kSmallX, r * kRowStep, kSmallWidth, kSlotHeight));
    }
    int nextFree = 0;
    for (int i = 0; i < page.size(); ++i) {
        // A big tile beyond the fourth is skipped in this loop too, so it ends up with no frame.
        if (page.at(i).cellType == 1 || nextFree >= free.size())
            continue;
        frames[i] = free.at(nextFree++);
    }
    return frames;
}

int tagOf(int page, int index)
{
    // Page 0 index 3 gives 103, and page 2 index 5 gives 305. The index must stay below 100, or
    // pageOfTag and indexOfTag read the tag wrongly.
    return 100 * (page + 1) + index;
}

int pageOfTag(int tag)
{
    return tag / 100 - 1;
}

int indexOfTag(int tag)
{
    return tag % 100;
}

QString NearestBar::text() const
{
    return QStringLiteral("您距最近站%1约%2米").arg(stationName).arg(metres);
}

std::optional<NearestBar> nearestBar(const Poi& nearby)
{
    if (nearby.list.isEmpty())
        return std::nullopt;
    const PoiListItem& first = nearby.list.first();
    // The negated comparison also turns away NaN, which fails every comparison.
    if (!(first.distance < 2.0) || first.distance < 0)
        return std::nullopt;
    // Whole metres of a distance given in km: 1.999 km is 1999 m, though 1.999 x 1000 falls
    // just short of it in binary.
    return NearestBar{first.name, static_cast<int>(std::floor(first.distance * 1000 + 1e-6))};
}

QString webUrl(const QString& text)
{
    // StrictMode rejects loosely formed text, and the trimmed text is returned as given, not
    // re-encoded.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return text.trimmed();
}

QString telUrl(const QString& number)
{
    static const QRegularExpression dialable(QStringLiteral("^[0-9+*#-]+$"));
    return dialable.match(number).hasMatch() ? QStringLiteral("tel://%1").arg(number) : QString();
}

QString appUrl(const QString& scheme)
{
    if (scheme.isEmpty() || !UrlSchemeRules::isCallerToken(scheme))
        return QString();
    return QStringLiteral("%1://").arg(scheme);
}

}  // namespace TileHomeRules
