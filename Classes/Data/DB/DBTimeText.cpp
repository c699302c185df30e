/*
 * Formats the shared clock's present moment as the stored TIME text.
 */
#include "Classes/Data/DB/DBTimeText.h"

#include "Platform/Core/Clock.h"

namespace DBTimeText {

QString currentTimeText()
{
    return Clock::shared().now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

}  // namespace DBTimeText
