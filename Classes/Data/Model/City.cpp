/*
 * Reads a city of the area list and orders city lists. The factory reads the shared area fields,
 * then the city's own keys, then stores the province and country names and codes the caller passes
 * down. The sort helpers run std::stable_sort with strict orders on the code's first byte or on
 * popularity, so ties keep reply order.
 */
#include "Classes/Data/Model/City.h"

#include <algorithm>

#include "Classes/Data/Json.h"

City City::initWithDictionary(const QJsonObject& dictionary, const QString& countryName, const QString& countryCode,
                              const QString& provinceName, const QString& provinceCode)
{
    City city;
    // readArea runs first because code, which codeKey sorts on, comes from the shared area fields.
    city.readArea(dictionary);
    city.data_source = Json::text(dictionary, QLatin1StringView("data_source"));
    city.status = Json::intValue(dictionary, QLatin1StringView("status"));
    city.wap = Json::text(dictionary, QLatin1StringView("wap"), QStringLiteral(""));
    city.hot = Json::intValue(dictionary, QLatin1StringView("hot"), -1);
    city.offer_level = Json::intValue(dictionary, QLatin1StringView("offer_level"));
    city.countryName = countryName;
    city.countryCode = countryCode;
    city.provinceName = provinceName;
    city.provinceCode = provinceCode;
    return city;
}

bool City::isHaveRealTimeBusData() const
{
    // Levels 0 and 2, and any other value, report no real-time buses.
    return offer_level == 1 || offer_level == 3;
}

qint8 City::codeKey() const
{
    if (code.isEmpty())
        return 0;
    // Only the low byte of the first UTF-16 unit counts: "b" (0x62) gives 98, while "é" (0xE9)
    // gives -23 and so sorts before every ASCII letter.
    return static_cast<qint8>(static_cast<quint8>(code.at(0).unicode() & 0xFF));
}

int City::compare(const City& other) const
{
    return codeKey() > other.codeKey() ? 1 : -1;
}

int City::compareWithHotLevel(const City& other) const
{
    return hot > other.hot ? 1 : -1;
}

bool City::isOrderedBeforeByCode(const City& a, const City& b)
{
    return a.codeKey() < b.codeKey();
}

bool City::isOrderedBeforeByHotLevel(const City& a, const City& b)
{
    return a.hot < b.hot;
}

QList<City> City::sortedByCode(QList<City> cities)
{
    // The list is taken by value, so the caller's list keeps its order and the sorted copy is
    // returned.
    std::stable_sort(cities.begin(), cities.end(), &City::isOrderedBeforeByCode);
    return cities;
}

QList<City> City::sortedByHotLevel(QList<City> cities)
{
    std::stable_sort(cities.begin(), cities.end(), &City::isOrderedBeforeByHotLevel);
    return cities;
}
