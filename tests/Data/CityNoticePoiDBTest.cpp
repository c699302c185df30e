/*
 * Tests two managers whose tables live in the city file. Notices are stored once per positive id
 * and listed newest id first. Custom POIs are inserted, renamed and deleted by name, and are
 * listed only when the name is non-empty and the type positive. The notice helper derives every
 * field from the id, so the expected rows can be rebuilt for comparison.
 */
#include <gtest/gtest.h>

#include "Classes/Data/DB/CustomPOIManager.h"
#include "Classes/Data/DB/TLNoticeDBManager.h"
#include "tests/Data/LocalDBTestSupport.h"

namespace {

const QString kCity = CityHome::cityFile(QStringLiteral("rongzhou"));

// Every field follows from the id; for example, id 9 gives category 0 and content 内容 9.
TLNotice notice(int id, const QString& title)
{
    TLNotice n;
    n._id = id;
    n.category = id % 3;
    n.title = title;
    n.content = QStringLiteral("内容 %1").arg(id);
    n.recordTime = QStringLiteral("2015-03-0%1").arg(id);
    return n;
}

TEST(TLNoticeDBManagerTest, NoticesAreStoredOnceAndListedNewestIdFirst)
{
    CityHome city;
    const TLNoticeDBManager manager;
    // The ids are saved out of order (4, 9, 1), so the listing order checked below has to come
    // from the id itself.
    for (int id : {4, 9, 1})
        ASSERT_TRUE(manager.saveNotice(notice(id, awkwardNames()[id % awkwardNames().size()])));
    // NOTICE_ID is the primary key, so saving id 9 again with another title fails and the first
    // title stays.
    EXPECT_FALSE(manager.saveNotice(notice(9, QStringLiteral("changed"))));
    // A null title is stored as SQL NULL, as the raw query below confirms, and is read back as an
    // empty string.
    ASSERT_TRUE(manager.saveNotice(notice(6, QString())));

    const QList<TLNotice> all = manager.getAllRecord();
    ASSERT_EQ(all.size(), 4);
    // Descending by id.
    const int order[] = {9, 6, 4, 1};
    for (int i = 0; i < 4; ++i) {
        const TLNotice expected
            = notice(order[i], order[i] == 6 ? QStringLiteral("") : awkwardNames()[order[i] % awkwardNames().size()]);
        EXPECT_EQ(all[i]._id, expected._id);
        EXPECT_EQ(all[i].category, expected.category);
        EXPECT_EQ(all[i].title, expected.title);
        EXPECT_EQ(all[i].content, expected.content);
        EXPECT_EQ(all[i].recordTime, expected.recordTime);
    }
    EXPECT_EQ(rawValue(kCity, QStringLiteral("SELECT TITLE FROM notice WHERE NOTICE_ID = 6")),
              QStringLiteral("<NULL>"));

    // A notice without an id is never stored.
    EXPECT_FALSE(manager.saveNotice(notice(0, QStringLiteral("no id"))));
    EXPECT_FALSE(manager.saveNotice(notice(-1, QStringLiteral("no id"))));
    // The batch answers true even though its id-0 notice is skipped. Only id 12 lands, which makes
    // five rows.
    EXPECT_TRUE(manager.saveNotices({notice(0, QStringLiteral("no id")), notice(12, QStringLiteral("twelve"))}));
    const QList<TLNotice> after = manager.getAllRecord();
    ASSERT_EQ(after.size(), 5);
    EXPECT_EQ(after.first()._id, 12);
    EXPECT_EQ(after.last()._id, 1);
}

QStringList names(const QList<CustomPoi>& pois)
{
    QStringList out;
    for (const CustomPoi& poi : pois)
        out.append(poi.name() + QLatin1Char('/') + QString::number(poi.type));
    return out;
}

TEST(CustomPOIManagerTest, HubPointsAreAddedRenamedDeletedAndOnlyNamedTypedRowsListed)
{
    CityHome city;
    const CustomPOIManager manager(QStringLiteral("custom_poi"));
    // fileName and fileType report the column names of the custom_poi table.
    EXPECT_EQ(CustomPOIManager::fileName(), QStringLiteral("name"));
    EXPECT_EQ(CustomPOIManager::fileType(), QStringLiteral("type"));
    ASSERT_TRUE(manager.insert(CustomPoi::initWithName(QStringLiteral("家"), 5)));
    ASSERT_TRUE(manager.insert(CustomPoi::initWithName(awkwardNames()[0], 6)));
    // These raw rows have type 0, type -1, a NULL name and an empty name. Of them, getAllData
    // lists only 学校/4.
    ASSERT_TRUE(rawExec(kCity,
                        QStringLiteral("INSERT INTO custom_poi VALUES ('zero', 0), ('negative', -1), "
                                       "(NULL, 4), ('', 4), ('学校', 4)")));
    EXPECT_EQ(
        names(manager.getAllData()),
        QStringList({QStringLiteral("家/5"), awkwardNames()[0] + QStringLiteral("/6"), QStringLiteral("学校/4")}));

    // The first argument is the new name and the second the old one, so afterwards the type-6 row
    // carries awkwardNames()[3].
    EXPECT_TRUE(manager.updateWithNewValue(awkwardNames()[3], awkwardNames()[0]));
    // A rename to a null name is refused.
    EXPECT_FALSE(manager.updateWithNewValue(QStringLiteral("x"), QString()));
    EXPECT_TRUE(manager.deleteByName(QStringLiteral("家")));
    EXPECT_TRUE(manager.deleteByName(awkwardNames()[4]));  // matches nothing, deletes nothing
    EXPECT_EQ(names(manager.getAllData()),
              QStringList({awkwardNames()[3] + QStringLiteral("/6"), QStringLiteral("学校/4")}));
}

}  // namespace
