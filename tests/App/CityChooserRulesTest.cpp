/*
 * Tests the pure rules behind the city chooser: grouping cities into letter sections after a
 * located row and a hot row, naming headers and rows, prefix search, and the size and position of
 * hot-city buttons. The last test feeds HotCityTableCellTableViewCell the same button frames to
 * check the cell follows these rules.
 */
#include <gtest/gtest.h>

#include "Classes/App/CityChooserRules.h"
#include "Classes/App/HotCityTableCellTableViewCell.h"
#include "Platform/UI/Button.h"

namespace {

// Builds a City; the defaults of 0 mean not hot and normal status.
City city(const char* code, const char* name, int hot = 0, int status = 0)
{
    City c;
    c.code = QString::fromLatin1(code);
    c.name = QString::fromUtf8(name);
    c.hot = hot;
    c.status = status;
    return c;
}

QStringList namesOf(const QList<City>& cities)
{
    QStringList names;
    for (const City& c : cities)
        names << c.name;
    return names;
}

}  // namespace

TEST(CityChooserRules, sectionsByFirstLetterWithTheHotOnesInFront)
{
    const QList<City> cities = City::sortedByCode({
        city("xiamen", "厦门", 2),
        city("beijing", "北京", 5),
        city("rongzhou", "嵘洲", 1),
        city("xian", "西安"),
        city("baotou", "包头"),
        city("putian", "莆田", 0, 1),
        city("nanjing", "南京", 3),
    });
    const CityChooserRules::Sections s = CityChooserRules::buildSections(cities);
    EXPECT_EQ(s.locatedName, QStringLiteral("定位中"));
    // The index always starts with the two fixed entries, then one letter per code initial: here
    // B, N, P, R and X.
    EXPECT_EQ(s.indexTitles, (QStringList{"＃", "＊", "B", "N", "P", "R", "X"}));
    ASSERT_EQ(s.letterSections.size(), 5);
    EXPECT_EQ(namesOf(s.letterSections[0]), (QStringList{"北京", "包头"}));
    EXPECT_EQ(namesOf(s.letterSections[4]), (QStringList{"厦门", "西安"}));
    // Hot cities are ordered by rising hot value (1, 2, 3, 5), and cities with 0 are left out.
    EXPECT_EQ(namesOf(s.hotCities), (QStringList{"嵘洲", "厦门", "南京", "北京"}));
    // 7 sections = the located row + the hot row + 5 letter sections.
    EXPECT_EQ(s.sectionCount(), 7);
    // Until the offline maps exist, no city shows one.
    EXPECT_FALSE(s.letterSections[4][0].isDownLoadedOfflineMap);

    EXPECT_EQ(CityChooserRules::headerTitle(s, 0, false), QStringLiteral("定位城市"));
    EXPECT_EQ(CityChooserRules::headerTitle(s, 1, false), QStringLiteral("热门城市"));
    // Section 3 is the second letter section, N; letter sections start at index 2.
    EXPECT_EQ(CityChooserRules::headerTitle(s, 3, false), QStringLiteral("N"));
    // While searching, section 0 takes the search-results title instead.
    EXPECT_EQ(CityChooserRules::headerTitle(s, 0, true), QStringLiteral("搜索结果"));

    const CityChooserRules::Sections empty = CityChooserRules::buildSections({});
    // With no cities, only the two fixed index entries remain.
    EXPECT_EQ(empty.indexTitles, (QStringList{"＃", "＊"}));
    EXPECT_TRUE(empty.letterSections.isEmpty());
}

TEST(CityChooserRules, searchByNameOrCodePrefix)
{
    const QList<City> cities{city("kashi", "喀什"), city("KSZ", "昆山"), city("suzhou", "苏州"),
                             city("ksl", "ks乐园"), city("shenzhen", "深圳"), city("hangzhou", "杭州")};
    struct Case {
        const char* text;
        QStringList expected;
    };
    // "s" matches 苏州 and 深圳 by code prefix and ks乐园 by its name; "KS" shows the code match ignores
    // case.
    const Case cases[] = {
        {"ks", {"昆山", "ks乐园"}},
        {"KS", {"昆山", "ks乐园"}},
        {"s", {"苏州", "ks乐园", "深圳"}},
        {"州", {"苏州", "杭州"}},
        {"zhou", {}},  // codes match from their start only
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesOf(CityChooserRules::search(cities, QString::fromUtf8(c.text))), c.expected) << c.text;
}

TEST(CityChooserRules, rowTitlesLocatedCityAndHotRow)
{
    EXPECT_EQ(CityChooserRules::rowTitle(city("a", "漳州", 0, 2)), QStringLiteral("漳州(公测)"));
    EXPECT_EQ(CityChooserRules::rowTitle(city("a", "莆田", 0, 1)), QStringLiteral("莆田(建设中)"));
    EXPECT_EQ(CityChooserRules::rowTitle(city("a", "厦门", 0, 0)), QStringLiteral("厦门"));
    EXPECT_EQ(CityChooserRules::rowTitle(city("a", "厦门", 0, 7)), QStringLiteral("厦门"));

    const QList<City> cities{city("xiamen", "厦门"), city("rongzhou", "嵘洲"), city("none", "")};
    EXPECT_EQ(CityChooserRules::locatedCityIndex(cities, QStringLiteral("嵘洲市")), 1);
    // The empty-named city matches no located name, so an empty name is not a prefix match for
    // everything.
    EXPECT_EQ(CityChooserRules::locatedCityIndex(cities, QStringLiteral("福州市")), -1);
    EXPECT_EQ(CityChooserRules::locatedCityIndex(cities, QString()), -1);

    struct Case {
        int hot;
        double height;
    };
    // Up to three hot cities fit one 70-point row; four or more take the 120-point height, which
    // fits no more than two rows.
    for (const Case c : {Case{0, 0}, Case{1, 70}, Case{3, 70}, Case{4, 120}, Case{6, 120}, Case{9, 120}})
        EXPECT_DOUBLE_EQ(CityChooserRules::hotRowHeight(c.hot), c.height) << c.hot;
    EXPECT_EQ(CityChooserRules::hotButtonFrame(0), QRectF(10, 15, 90, 40));
    // Buttons run three to a row: index 4 is row 1, column 1, so x = 10 + 100 and y = 15 + 50.
    EXPECT_EQ(CityChooserRules::hotButtonFrame(4), QRectF(110, 65, 90, 40));
}

TEST(HotCityCell, fiveHotCitiesFiveButtonsNineTheFirstSix)
{
    struct Case {
        int hot;
        int buttons;
    };
    // Nine hot cities still give only six buttons, the first six.
    for (const Case c : {Case{0, 0}, Case{5, 5}, Case{9, 6}}) {
        QList<City> hot;
        for (int i = 0; i < c.hot; ++i)
            hot.append(city("c", QStringLiteral("城市%1").arg(i + 1).toUtf8().constData(), i + 1));
        HotCityTableCellTableViewCell cell;
        cell.setContentWithArray(hot);
        const QList<Button*> buttons = cell.buttons();
        ASSERT_EQ(buttons.size(), c.buttons) << c.hot;
        for (int i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->currentTitle(), hot[i].name);
            EXPECT_EQ(buttons[i]->tag(), i);
            EXPECT_EQ(buttons[i]->frame(), CityChooserRules::hotButtonFrame(i));
        }
        // A reused row shows only the new list.
        cell.setContentWithArray(hot.mid(0, 2));
        // Giving the cell a shorter list must drop the buttons left from the longer one.
        EXPECT_EQ(cell.buttons().size(), std::min(2, c.hot));
    }
}
