/*
 * Stateless rules behind the city chooser's list: grouping cities into letter sections and a hot
 * list, row and header texts, search, matching a located name to a city, and the hot-button
 * layout.
 */
#include "Classes/App/CityChooserRules.h"

#include <algorithm>
#include <optional>

#include "Classes/App/OffLineMapDownLoader.h"
#include "Classes/Widget/StringContains.h"

namespace CityChooserRules {

Sections buildSections(const QList<City>& sortedCities)
{
    Sections sections;
    sections.indexTitles = {QStringLiteral("＃"), QStringLiteral("＊")};
    QList<City> hot;
    QList<City> group;
    std::optional<QString> previous;
    // The city is taken by value so the map flag is set on the copy that both lists receive. A new
    // first letter adds an index title and flushes the finished group, and the last group is
    // flushed after the loop.
    for (City city : sortedCities) {
        const QString letter = city.code.left(1).toUpper();
        if (!previous || letter != *previous) {
            sections.indexTitles.append(letter);
            if (!group.isEmpty())
                sections.letterSections.append(group);
            group.clear();
            previous = letter;
        }
        // Only the city named 厦门 has its offline-map state looked up.
        if (city.name == QStringLiteral("厦门"))
            city.isDownLoadedOfflineMap = isDownloadedMapOfCityName(city.name);
        group.append(city);
        if (city.hot > 0)
            hot.append(city);
    }
    if (!group.isEmpty())
        sections.letterSections.append(group);
    sections.hotCities = City::sortedByHotLevel(hot);
    return sections;
}

QString rowTitle(const City& city)
{
    if (city.status == 2)
        return city.name + QStringLiteral("(公测)");
    if (city.status == 1)
        return city.name + QStringLiteral("(建设中)");
    return city.name;
}

QList<City> search(const QList<City>& cities, const QString& text)
{
    QList<City> found;
    if (text.isEmpty())
        return found;
    const QString upper = text.toUpper();
    for (const City& city : cities)
        if (isContainString(city.name, text) || city.code.toUpper().startsWith(upper))
            found.append(city);
    return found;
}

int locatedCityIndex(const QList<City>& cities, const QString& locatedName)
{
    int found = -1;
    if (locatedName.isEmpty())
        return found;
    // A later match overwrites an earlier one, so the last city whose name occurs in the located
    // name wins.
    for (int i = 0; i < cities.size(); ++i)
        if (isContainString(locatedName, cities[i].name))
            found = i;
    return found;
}

QString headerTitle(const Sections& sections, int section, bool searching)
{
    if (searching)
        return QStringLiteral("搜索结果");
    if (section == 0)
        return QStringLiteral("定位城市");
    if (section == 1)
        return QStringLiteral("热门城市");
    // From section 2 on, the index titles line up with the sections; a section past the end gives
    // the empty text.
    return sections.indexTitles.value(section);
}

QRectF hotButtonFrame(int index)
{
    return QRectF(10 + 100 * (index % 3), 15 + 50 * (index / 3), 90, 40);
}

double hotRowHeight(qsizetype hotCount)
{
    // For example, with 4 hot cities the last button is index 3, with bottom 65 + 40 = 105, so the
    // row is 120 high; 10 hot cities are capped at 6, which also gives 120.
    const qsizetype shown = std::min<qsizetype>(hotCount, kMaximumHotButtons);
    if (shown <= 0)
        return 0;
    return hotButtonFrame(static_cast<int>(shown - 1)).bottom() + 15;
}

bool isDownloadedMapOfCityName(const QString& cityName)
{
    return OffLineMapDownLoader::isDownloadedMapOfCityName(cityName);
}

}  // namespace CityChooserRules
