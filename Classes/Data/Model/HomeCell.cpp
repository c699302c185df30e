/*
 * Reads home-screen tiles from start-up replies and keeps them in the "find" user default. Server
 * rows are read with findFromJson; archiveFind stores them as plain arrays of archived tiles, and
 * unarchiveFind reads that stored form back. The server keys and the archive keys differ, so
 * initWithDic reads replies and initWithCoder reads only what encodeWithCoder wrote.
 */
#include "Classes/Data/Model/HomeCell.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "Classes/Data/Json.h"
#include "Platform/Core/UserDefaults.h"

namespace {

// Null texts are left out of the archive rather than written as empty strings.
void putText(QJsonObject& archive, const char* key, const QString& value)
{
    if (!value.isNull())
        archive.insert(QLatin1String(key), value);
}

}  // namespace

HomeCell HomeCell::initWithDic(const QJsonObject& dictionary)
{
    HomeCell cell;
    // The type and action words only change the fields on a match, so an unknown word leaves
    // cellType and activeType at 0 (small, web page).
    cell.setCellTypeWithString(Json::text(dictionary, QLatin1StringView("type")));
    cell.setActionTypeWithString(Json::text(dictionary, QLatin1StringView("active")));
    cell.img = Json::text(dictionary, QLatin1StringView("img"));
    cell.color = Json::text(dictionary, QLatin1StringView("color"));
    cell.title = Json::text(dictionary, QLatin1StringView("title"));
    cell.down = Json::text(dictionary, QLatin1StringView("down"));
    return cell;
}

void HomeCell::setCellTypeWithString(const QString& type)
{
    if (type == QLatin1String("small"))
        cellType = 0;
    else if (type == QLatin1String("big"))
        cellType = 1;
}

void HomeCell::setActionTypeWithString(const QString& active)
{
    // The first ":" splits: "tel:123" gives actionMsg "123" and activeType 1, and "uri:a:b" gives
    // actionMsg "a:b".
    const qsizetype colon = active.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    // actionMsg is set before the kind is checked, so an unknown kind still stores the text while
    // activeType keeps its value.
    actionMsg = active.mid(colon + 1);
    const QStringView kind = QStringView(active).left(colon);
    if (kind == QLatin1String("url"))
        activeType = 0;
    else if (kind == QLatin1String("tel"))
        activeType = 1;
    else if (kind == QLatin1String("uri"))
        activeType = 2;
}

QJsonObject HomeCell::encodeWithCoder() const
{
    QJsonObject archive;
    // The key is spelt "activieType", as initWithCoder reads it; changing one spelling without the
    // other would lose the value in stored archives.
    archive.insert(QLatin1String("activieType"), activeType);
    archive.insert(QLatin1String("cellType"), cellType);
    putText(archive, "img", img);
    putText(archive, "color", color);
    putText(archive, "title", title);
    putText(archive, "activeMsg", actionMsg);
    putText(archive, "down", down);
    return archive;
}

HomeCell HomeCell::initWithCoder(const QJsonObject& archive)
{
    HomeCell cell;
    cell.activeType = Json::intValue(archive, QLatin1StringView("activieType"));
    cell.cellType = Json::intValue(archive, QLatin1StringView("cellType"));
    cell.img = Json::text(archive, QLatin1StringView("img"));
    cell.color = Json::text(archive, QLatin1StringView("color"));
    cell.title = Json::text(archive, QLatin1StringView("title"));
    cell.actionMsg = Json::text(archive, QLatin1StringView("activeMsg"));
    cell.down = Json::text(archive, QLatin1StringView("down"));
    return cell;
}

// Each element's "list" is one row; items that are not objects are skipped, so a row can hold
// fewer tiles than its list.
QList<QList<HomeCell>> HomeCell::findFromJson(const QJsonArray& find)
{
    QList<QList<HomeCell>> rows;
    for (const QJsonValue& element : find) {
        // A row that is not an object still takes its place, empty, so the rows keep their order.
        QList<HomeCell> row;
        for (const QJsonValue& item : Json::array(element.toObject(), QLatin1StringView("list"))) {
            if (item.isObject())
                row.append(initWithDic(item.toObject()));
        }
        rows.append(row);
    }
    return rows;
}

void HomeCell::archiveFind(const QList<QList<HomeCell>>& rows)
{
    // Rows are stored as arrays of archived tiles without the "list" wrapper of the server form,
    // and localImg is not stored.
    QJsonArray archive;
    for (const QList<HomeCell>& row : rows) {
        QJsonArray cells;
        for (const HomeCell& cell : row)
            cells.append(cell.encodeWithCoder());
        archive.append(cells);
    }
    // The compact JSON text replaces whatever the key held, so each call stores the whole set of
    // rows.
    UserDefaults::standard().setData(QLatin1String(kFindDefaultsKey),
                                     QJsonDocument(archive).toJson(QJsonDocument::Compact));
}

QList<QList<HomeCell>> HomeCell::unarchiveFind()
{
    // Data that is not a JSON array reads as an empty array, so the result has no rows.
    const QJsonArray archive
        = QJsonDocument::fromJson(UserDefaults::standard().dataForKey(QLatin1String(kFindDefaultsKey))).array();
    QList<QList<HomeCell>> rows;
    for (const QJsonValue& row : archive) {
        QList<HomeCell> cells;
        // A stored row that is not an array becomes an empty row, kept in place so later rows keep
        // their order.
        for (const QJsonValue& cell : row.toArray()) {
            if (cell.isObject())
                cells.append(initWithCoder(cell.toObject()));
        }
        rows.append(cells);
    }
    return rows;
}
