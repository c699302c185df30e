#include "Classes/Data/DB/StaticDataGroups.h"

#include <QJsonDocument>
#include <QJsonObject>

QJsonValue StaticDataGroups::at(qsizetype i) const
{
    if (i < 0 || i >= size())
        return {};
    const auto [begin, end] = _items[size_t(i)];
    if (_body.at(begin) != '{')
        return QJsonValue(QJsonValue::Null);  // a number, text, list or null: not a group
    // The text is read in place; the parsed object keeps copies of what it needs.
    const QJsonDocument item = QJsonDocument::fromJson(QByteArray::fromRawData(_body.constData() + begin, end - begin));
    return item.isObject() ? QJsonValue(item.object()) : QJsonValue(QJsonValue::Null);
}
