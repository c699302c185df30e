/*
 * Builds hub points from server objects or from a rider's name and type, and maps each type to a
 * tile colour and image name. Renaming through setName keeps the previous name, and copyWithZone
 * copies an editable point without that rename history.
 */
#include "Classes/Data/Model/CustomPoi.h"

#include "Classes/Data/Json.h"
#include "Platform/Core/HexColor.h"

CustomPoi CustomPoi::initWithDictonary(const QJsonObject& dictionary)
{
    CustomPoi poi;
    poi._name = Json::text(dictionary, QLatin1StringView("name"));
    poi.sta = Json::array(dictionary, QLatin1StringView("sta"));
    const QString kind = Json::text(dictionary, QLatin1StringView("type"));
    // Any kind other than the three known words, including an absent or empty one, becomes Other,
    // never Add or a rider type such as Home.
    if (kind == QLatin1String("train"))
        poi.type = Train;
    else if (kind == QLatin1String("airport"))
        poi.type = Airport;
    else if (kind == QLatin1String("coach"))
        poi.type = Coach;
    else
        poi.type = Other;
    // Every point read from the server counts as the system's, whatever its kind.
    poi.isSystemType = true;
    return poi;
}

CustomPoi CustomPoi::initWithName(const QString& name, unsigned type)
{
    CustomPoi poi;
    poi._name = name;
    poi.type = type;
    // Among named points only the Add tile counts as the system's; Home, Work and the rest stay
    // the rider's.
    poi.isSystemType = type == Add;
    return poi;
}

void CustomPoi::setName(const QString& name)
{
    // A null name is not kept, so the first naming of a default-built point leaves oldName null;
    // after two renames oldName holds only the latest replaced name.
    if (!_name.isNull())
        _oldName = _name;
    _name = name;
}

QColor CustomPoi::getBackgroundColor() const
{
    // This colour is used for Other and for any type outside the switch, including the default 0.
    const char* hex = "cc374b";
    switch (type) {
    case Train: hex = "81bd0c"; break;
    case Airport: hex = "00bfc7"; break;
    case Coach: hex = "ee5970"; break;
    case School: hex = "a052b5"; break;
    case Home: hex = "f48320"; break;
    case Work: hex = "3684a9"; break;
    case Add: hex = "b4b4b4"; break;
    default: break;
    }
    return HexColor::colorFromHexText(QLatin1String(hex));
}

QString CustomPoi::getImage(bool big) const
{
    // Train, Airport, Coach and Add have a single image whatever `big` is; only the rider's types
    // and Other have big and little forms.
    switch (type) {
    case Train: return QStringLiteral("icon_train");
    case Airport: return QStringLiteral("icon_plan.png");
    case Coach: return QStringLiteral("icon_bus.png");
    case School: return big ? QStringLiteral("icon_school_big.png") : QStringLiteral("icon_school_little.png");
    case Home: return big ? QStringLiteral("icon_home_big.png") : QStringLiteral("icon_home_little.png");
    case Work: return big ? QStringLiteral("icon_work_big.png") : QStringLiteral("icon_work_little.png");
    case Other: return big ? QStringLiteral("icon_other_big.png") : QStringLiteral("icon_other_little.png");
    case Add: return QStringLiteral("icon_increase.png");
    default: return QString();
    }
}

CustomPoi CustomPoi::copyWithZone() const
{
    CustomPoi copy;
    copy._name = _name;
    copy.type = type;
    copy.action = action;
    copy.isSystemType = isSystemType;
    copy.sta = sta;
    return copy;
}
