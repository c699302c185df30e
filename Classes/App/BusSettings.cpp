#include "Classes/App/BusSettings.h"

#include "Platform/Core/UserDefaults.h"

namespace BusSettings {

int notifyDistanceForIndex(int index)
{
    return index >= 0 && index <= 2 ? 100 + 200 * index : 0;
}

int getSettingDis()
{
    return notifyDistanceForIndex(UserDefaults::standard().integerForKey(QStringLiteral("notify")));
}

}  // namespace BusSettings
