#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/support/TestSupport.h"

// Reads a reply fixture and hands back what the screens hand to the records: the value under
// "result", or the whole reply when it has none.
inline QJsonValue fixtureResult(const QString& name)
{
    const QJsonObject reply = QJsonDocument::fromJson(TestSupport::fixture(name)).object();
    return reply.contains(QLatin1String("result")) ? reply.value(QLatin1String("result")) : QJsonValue(reply);
}

inline QJsonObject fixtureObject(const QString& name)
{
    return fixtureResult(name).toObject();
}

inline QJsonObject jsonObject(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}
