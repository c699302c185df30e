/*
 * Builds an announcement from one item of the notice reply by walking a table that pairs each
 * member with its reply key, so every field is read the same way, as a text.
 */
#include "Classes/Data/Model/Annoucement.h"

#include <utility>

#include "Classes/Data/Json.h"

Annoucement Annoucement::initWithDictionary(const QJsonObject& dictionary)
{
    // Built once on first use; in each pair the key decides what is read, not the member's name
    // (isDelete is read from "IsDeleted").
    static const std::pair<QString Annoucement::*, const char*> fields[] = {
        {&Annoucement::title, "Title"},         {&Annoucement::annoucementId, "AnnoucementId"},
        {&Annoucement::content, "Content"},     {&Annoucement::recordTime, "RecordTime"},
        {&Annoucement::areaId, "AreaId"},       {&Annoucement::creater, "Creater"},
        {&Annoucement::endDate, "EndDate"},     {&Annoucement::isChecked, "IsChecked"},
        {&Annoucement::isDelete, "IsDeleted"},  {&Annoucement::platformId, "PlatformId"},
        {&Annoucement::startDate, "StartDate"}, {&Annoucement::type, "Type"},
    };
    Annoucement item;
    for (const auto& [field, key] : fields)
        item.*field = Json::text(dictionary, QLatin1StringView(key));
    return item;
}
