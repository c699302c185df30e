#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "Classes/Data/Model/BaseArea.h"

// One city of the area list, carrying the names and codes of its province and country.
class City : public BaseArea {
public:
    QString data_source;
    int status = 0;
    QString wap = QStringLiteral("");  // never none: an absent "wap" is the empty text
    int hot = -1;                      // popularity level; -1 when the server gives none
    int offer_level = 0;               // service level
    QString countryName;
    QString countryCode;
    QString provinceName;
    QString provinceCode;
    bool isDownLoadedOfflineMap = false;

    static City initWithDictionary(const QJsonObject& dictionary, const QString& countryName,
                                   const QString& countryCode, const QString& provinceName,
                                   const QString& provinceCode);

    // Levels 1 and 3 are the ones that come with real-time buses.
    bool isHaveRealTimeBusData() const;

    // 1 when this city's code starts with a greater character (taken as a signed byte) than
    // the other's, otherwise -1, also for equal ones: never "same", so not a strict weak order.
    int compare(const City& other) const;
    // 1 when this city is more popular than the other, otherwise -1 (also for equal levels).
    int compareWithHotLevel(const City& other) const;

    // Strict weak orders that put cities in the sequence compare() and compareWithHotLevel()
    // give, for std::stable_sort: cities that tie keep the order the server sent them in.
    static bool isOrderedBeforeByCode(const City& a, const City& b);
    static bool isOrderedBeforeByHotLevel(const City& a, const City& b);
    static QList<City> sortedByCode(QList<City> cities);
    static QList<City> sortedByHotLevel(QList<City> cities);

private:
    // The first character of the code as a signed byte; 0 for an empty code.
    qint8 codeKey() const;
};
