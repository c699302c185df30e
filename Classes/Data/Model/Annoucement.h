#pragma once

#include <QJsonObject>
#include <QString>

// One announcement of the older notice reply. Every field is a text as the server sends it; a
// key the item lacks leaves its field null.
class Annoucement {
public:
    QString title;          // "Title"
    QString annoucementId;  // "AnnoucementId"
    QString content;        // "Content"
    QString recordTime;     // "RecordTime"
    QString areaId;         // "AreaId"
    QString creater;        // "Creater"
    QString endDate;        // "EndDate"
    QString isChecked;      // "IsChecked"
    QString isDelete;       // "IsDeleted"
    QString platformId;     // "PlatformId"
    QString startDate;      // "StartDate"
    QString type;           // "Type"

    static Annoucement initWithDictionary(const QJsonObject& dictionary);
};
