/*
 * Reads the reply envelope's success code and message through the Json helpers; initWithDictionary
 * fills a fresh model through readDictionary.
 */
#include "Classes/Data/BaseModel.h"

#include "Classes/Data/Json.h"

BaseModel BaseModel::initWithDictionary(const QJsonObject& dictionary)
{
    BaseModel model;
    model.readDictionary(dictionary);
    return model;
}

int BaseModel::successOf(const QJsonObject& reply)
{
    return Json::intValue(reply, QLatin1StringView("success"));
}

void BaseModel::readDictionary(const QJsonObject& dictionary)
{
    success = Json::intValue(dictionary, QLatin1StringView("success"));
    message = Json::text(dictionary, QLatin1StringView("message"));
}
