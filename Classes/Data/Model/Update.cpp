/*
 * Reads an update offer's four text fields through a table that pairs each member with its reply
 * key, so every field is read the same way.
 */
#include "Classes/Data/Model/Update.h"

#include <utility>

#include "Classes/Data/Json.h"

Update Update::initWithDictionary(const QJsonObject& dictionary)
{
    // Built once, because it is static; a new text field needs only a new row here.
    static const std::pair<QString Update::*, const char*> fields[] = {
        {&Update::update, "update"},
        {&Update::path, "path"},
        {&Update::update_log, "update_log"},
        {&Update::version, "version"},
    };
    Update offer;
    for (const auto& [field, key] : fields)
        offer.*field = Json::text(dictionary, QLatin1StringView(key));
    return offer;
}
