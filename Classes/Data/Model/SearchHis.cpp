/*
 * Keeps the three search-history arrays of a start-up reply unparsed.
 */
#include "Classes/Data/Model/SearchHis.h"

#include "Classes/Data/Json.h"

SearchHis SearchHis::initWithDictionary(const QJsonObject& dictionary)
{
    SearchHis his;
    his.lines = Json::array(dictionary, QLatin1StringView("lines"));
    his.stas = Json::array(dictionary, QLatin1StringView("stas"));
    // The server key is spelled "switchs".
    his.switches = Json::array(dictionary, QLatin1StringView("switchs"));
    return his;
}
