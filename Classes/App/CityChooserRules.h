#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "Classes/Data/Model/City.h"

// What the city chooser shows, as plain rules over the stored city list.
namespace CityChooserRules {

// Section 0 until the located city is known.
inline QString locatingText()
{
    return QStringLiteral("定位中");
}

struct Sections {
    QString locatedName = locatingText();
    // Ascending hot level; ties keep the list's order.
    QList<City> hotCities;
    // One list per first letter of the code, in the order of the cities.
    QList<QList<City>> letterSections;
    // "＃" (located), "＊" (hot), then the letters.
    QStringList indexTitles;

    int sectionCount() const { return static_cast<int>(indexTitles.size()); }
};

// The sections of cities already sorted by code. Each city that is hot (level above 0) is also
// in the hot list.
Sections buildSections(const QList<City>& sortedCities);

// The row text of a city: its name with "(公测)" for status 2 or "(建设中)" for status 1.
QString rowTitle(const City& city);

// Whether a city is still being built (status 1): chosen from the list it only gets an alert.
inline bool isUnderConstruction(const City& city)
{
    return city.status == 1;
}

// The cities whose name contains the text or whose code begins with it (letters compared in
// upper case), in list order. The empty text searches nothing.
QList<City> search(const QList<City>& cities, const QString& text);

// The city the located name belongs to: the last city whose name occurs in it; -1 for none.
int locatedCityIndex(const QList<City>& cities, const QString& locatedName);

// Header titles: "搜索结果" while searching, "定位城市", "热门城市", then the section's letter.
QString headerTitle(const Sections& sections, int section, bool searching);

// The hot-city row: at most six buttons, three a row, 90 x 40 at (10 + 100 (i mod 3),
// 15 + 50 (i div 3)).
constexpr int kMaximumHotButtons = 6;
QRectF hotButtonFrame(int index);
// Tall enough for every button shown and a 15-point margin below the last row.
double hotRowHeight(qsizetype hotCount);

// Whether the city's offline map is on the phone (complete, or complete and updatable).
bool isDownloadedMapOfCityName(const QString& cityName);

}  // namespace CityChooserRules
