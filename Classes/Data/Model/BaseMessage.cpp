/*
 * Reads the text and server-written time that notices and feedback share; readMessage fills an
 * existing record, so subclasses call it first and then read their own keys.
 */
#include "Classes/Data/Model/BaseMessage.h"

#include "Classes/Data/Json.h"

BaseMessage BaseMessage::initWithDictionary(const QJsonObject& dictionary)
{
    BaseMessage message;
    message.readMessage(dictionary);
    return message;
}

void BaseMessage::readMessage(const QJsonObject& dictionary)
{
    content = Json::text(dictionary, QLatin1StringView("content"));
    recordTime = Json::text(dictionary, QLatin1StringView("recordtime"));
}
