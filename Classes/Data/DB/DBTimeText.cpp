#include "Classes/Data/DB/DBTimeText.h"

#include <QDateTime>

namespace DBTimeText {

QString currentTimeText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

}  // namespace DBTimeText
