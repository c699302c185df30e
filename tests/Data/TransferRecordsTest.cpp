/*
 * Parses JSON fixtures through Sta2Sta::initWithDictionary and Sta2StaDetail::initWithDictionary
 * and checks the resulting fields. The fixtures are a plan list holding one direct plan and one
 * transfer plan, and a plan detail with and without its extend block.
 */
#include <gtest/gtest.h>

#include "Classes/Data/Model/Sta2Sta.h"
#include "Classes/Data/Model/Sta2StaDetail.h"
#include "tests/Data/FixtureJson.h"

namespace {

TEST(TransferRecordsTest, PlanListWithDirectAndTransferPlans)
{
    const Sta2Sta journey = Sta2Sta::initWithDictionary(fixtureObject("switch_search.json"));
    EXPECT_EQ(journey.from, QStringLiteral("东站"));
    EXPECT_EQ(journey.to, QStringLiteral("西站"));
    // Index 0 is the direct plan, and index 1 is the plan that transfers at station 304.
    ASSERT_EQ(journey.solution.size(), 2);

    const Solution& direct = journey.solution[0];
    EXPECT_EQ(direct.sId, QStringLiteral("s-1"));
    EXPECT_EQ(direct.type, QStringLiteral("1"));
    // Without a transfer, switchId stays 0 and switchStation is a null string, not an empty one.
    EXPECT_EQ(direct.switchId, 0);
    EXPECT_TRUE(direct.switchStation.isNull());
    ASSERT_EQ(direct.sectionInSolutions.size(), 2);  // no sections sent: two empty ones
    EXPECT_TRUE(direct.sectionInSolutions[0].lineInSection.isEmpty());
    EXPECT_TRUE(direct.sectionInSolutions[1].lineInSection.isEmpty());
    ASSERT_EQ(direct.lineInSolutions.size(), 1);
    const LineIntervalStatusFull& leg = direct.lineInSolutions[0];
    EXPECT_EQ(leg.lineId, 12);
    EXPECT_EQ(leg.sid, 3);
    EXPECT_EQ(leg.name, QStringLiteral("12路"));
    EXPECT_EQ(leg.interval, 10);
    EXPECT_EQ(leg.latest, 2);
    EXPECT_EQ(leg.status.sno, 3);
    EXPECT_EQ(leg.status.stop, 1);
    EXPECT_EQ(leg.lid, 1201);
    EXPECT_EQ(leg.on_id, 301);
    EXPECT_EQ(leg.off_id, 305);
    // The expected value is 1234.56 rounded to float and then widened, so the parsed distance
    // carries float precision rather than the exact double.
    EXPECT_EQ(leg.dis, double(1234.56f));

    const Solution& transfer = journey.solution[1];
    EXPECT_EQ(transfer.sId, QStringLiteral("77"));
    EXPECT_EQ(transfer.type, QStringLiteral("2"));
    EXPECT_EQ(transfer.switchId, 304);
    EXPECT_EQ(transfer.switchStation, QStringLiteral("人民广场"));
    ASSERT_EQ(transfer.lineInSolutions.size(), 1);  // kept although the plan has a transfer
    EXPECT_EQ(transfer.lineInSolutions[0].latest, -1);
    EXPECT_EQ(transfer.lineInSolutions[0].status.sno, 0);
    ASSERT_EQ(transfer.sectionInSolutions.size(), 2);
    ASSERT_EQ(transfer.sectionInSolutions[0].lineInSection.size(), 2);
    EXPECT_EQ(transfer.sectionInSolutions[0].lineInSection[1].lid, 1801);
    EXPECT_TRUE(transfer.sectionInSolutions[1].lineInSection.isEmpty());
}

TEST(TransferRecordsTest, PlanDetailWithAndWithoutExtraData)
{
    // 301 and 305 match the on_id and off_id of the plan list's direct leg, and the first detail
    // leg also ends at 305.
    const Sta2StaDetail detail = Sta2StaDetail::initWithDictionary(fixtureObject("switch_detail.json"));
    EXPECT_EQ(detail.fromId, 301);
    EXPECT_EQ(detail.toId, 305);
    ASSERT_EQ(detail.solution.size(), 1);
    EXPECT_EQ(detail.solution[0].lineInSolutions[0].off_id, 305);
    ASSERT_EQ(detail.extend.line.size(), 1);
    const LineInExtend& line = detail.extend.line[0];
    EXPECT_EQ(line.lineId, 1201);
    EXPECT_EQ(line.type, QStringLiteral("0"));
    EXPECT_EQ(line.run, QStringLiteral("1"));
    EXPECT_EQ(line.from, QStringLiteral("东站"));
    EXPECT_EQ(line.to, QStringLiteral("西站"));
    EXPECT_EQ(line.first_time, QStringLiteral("06:00"));
    EXPECT_EQ(line.last_time, QStringLiteral("22:00"));
    ASSERT_EQ(detail.extend.station.size(), 1);
    // A station position is a list of two doubles kept in fixture order.
    EXPECT_EQ(detail.extend.station[0].pos, (QList<double>{121.40, 31.20}));

    // A detail reply without its extend data still parses: the ids are read, and the solution and
    // extend lists come back empty.
    const Sta2StaDetail bare = Sta2StaDetail::initWithDictionary(fixtureObject("switch_detail_no_extend.json"));
    EXPECT_EQ(bare.fromId, 301);
    EXPECT_TRUE(bare.solution.isEmpty());
    EXPECT_TRUE(bare.extend.line.isEmpty());
    EXPECT_TRUE(bare.extend.station.isEmpty());
}

}  // namespace
