#pragma once

#include <QJsonArray>
#include <QJsonObject>

// The search-history hint of the start-up replies, kept as the server sends it.
class SearchHis {
public:
    QJsonArray lines;
    QJsonArray stas;
    QJsonArray switches;

    static SearchHis initWithDictionary(const QJsonObject& dictionary);
};
