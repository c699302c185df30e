#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// One tile of the tile home screen. The tiles of the start-up replies are kept, as lists of
// rows, in the user default "find".
class HomeCell {
public:
    static constexpr const char* kFindDefaultsKey = "find";

    int cellType = 0;    // 0 small ("small"), 1 big ("big")
    int activeType = 0;  // what a tap opens: 0 a web page ("url"), 1 a phone call ("tel"), 2 another app ("uri")
    QString actionMsg;   // the address, number or link after the "kind:" prefix
    QString img;
    QString color;  // hex digits
    QString title;
    QString down;
    QString localImg;  // set by the tile home screen; not archived

    static HomeCell initWithDic(const QJsonObject& dictionary);

    // "small" 0, "big" 1; any other word changes nothing.
    void setCellTypeWithString(const QString& type);
    // "kind:rest": actionMsg is everything after the first ":", the kind sets activeType
    // ("url" 0, "tel" 1, "uri" 2, any other changes nothing). Without ":" nothing changes.
    void setActionTypeWithString(const QString& active);

    // The archive of one tile under its stored keys ("activieType" as it was always spelt).
    QJsonObject encodeWithCoder() const;
    static HomeCell initWithCoder(const QJsonObject& archive);

    // The rows of tiles from a start-up reply's "find": each element's "list" is one row.
    static QList<QList<HomeCell>> findFromJson(const QJsonArray& find);
    // Writes / reads the user default "find". Unreadable data reads as no tiles.
    static void archiveFind(const QList<QList<HomeCell>>& rows);
    static QList<QList<HomeCell>> unarchiveFind();
};
