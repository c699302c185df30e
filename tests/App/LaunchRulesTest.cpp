/*
 * Pins down the pure decision functions behind launch and the splash screen: which splash to show,
 * which storage migration a layout version needs, how long to pause between handshake retries, and
 * what to do next while waiting for a city. It also covers which start screen row to show and
 * which to drop, where a stored picture is read, which launch picture fits the screen, and which
 * listed city belongs to this edition. Each test is a table of inputs and expected outputs, so a
 * changed rule shows up as a failing row named in its trace.
 */
#include <gtest/gtest.h>

#include "Classes/App/LaunchRules.h"
#include "Classes/App/SplashRules.h"

TEST(LaunchRules, SplashTypeFromStoredState)
{
    struct Case {
        bool notFirst;
        bool hasCity;
        int type;
    };
    // When notFirst is false the type is 0 whatever hasCity is. A later launch gives 1 without a
    // city and 2 with one.
    for (const Case& c : {Case{false, false, 0}, Case{false, true, 0}, Case{true, false, 1}, Case{true, true, 2}})
        EXPECT_EQ(LaunchRules::splashType(c.notFirst, c.hasCity), c.type) << c.notFirst << c.hasCity;
}

TEST(LaunchRules, MigrationByLayoutVersion)
{
    using M = LaunchRules::Migration;
    // Only layout versions 0 and 1 need work.
    EXPECT_EQ(LaunchRules::migrationFor(0), M::BlankChecksumsAndMoveFavourites);
    EXPECT_EQ(LaunchRules::migrationFor(1), M::RebuildTables);
    // Any other version gives None, whether it is negative or far ahead.
    for (int v : {2, 3, -1, 99})
        EXPECT_EQ(LaunchRules::migrationFor(v), M::None) << v;
}

TEST(LaunchRules, HandshakeRetryPauseGrowsAndIsCapped)
{
    // The pause is 2000·2^n ms: n=1 gives 4000 and n=4 gives 32000.
    EXPECT_EQ(LaunchRules::handshakeRetryPauseMs(0), 2000);
    EXPECT_EQ(LaunchRules::handshakeRetryPauseMs(1), 4000);
    EXPECT_EQ(LaunchRules::handshakeRetryPauseMs(4), 32000);
    // At n=5 the doubling would give 64000, so the 60000 cap applies. At n=500 the result stays at
    // the cap instead of growing without bound.
    EXPECT_EQ(LaunchRules::handshakeRetryPauseMs(5), 60000);
    EXPECT_EQ(LaunchRules::handshakeRetryPauseMs(500), 60000);
}

TEST(LaunchRules, CityWaitStep)
{
    using S = LaunchRules::CityWaitStep;
    struct Case {
        const char* what;
        // The seven flags are aggregate-initialized in the order this comment lists them, so each
        // row below must keep that order.
        LaunchRules::CityWait wait;  // first launch, user id, listed, requested, pending, nothing asked, pause over
        S step;
    };
    // In every row here where pending is set, the step is Wait. The pause gates only a retry after
    // a failure: a freshly listed city is requested even while "pause over" is false.
    const Case cases[] = {
        {"first reply still under way", {true, false, false, false, true, false, true}, S::Wait},
        {"first reply failed, pause running", {true, false, false, false, false, false, false}, S::Wait},
        {"first reply failed, pause over", {true, false, false, false, false, false, true}, S::AskFirstRun},
        {"user id stored, list without the city", {true, true, false, false, false, false, true}, S::AskCityList},
        {"city listed: asked at once", {true, true, true, false, false, false, false}, S::RequestCity},
        {"city listed while a request is under way", {true, true, true, false, true, false, false}, S::Wait},
        {"city request under way", {true, true, true, true, true, false, true}, S::Wait},
        {"city request failed, pause running", {true, true, true, true, false, false, false}, S::Wait},
        {"city request failed, pause over", {true, true, false, true, false, false, true}, S::RequestCity},
        {"no current city, nothing asked yet", {false, true, false, false, false, true, false}, S::AskCityList},
        {"no current city, list failed", {false, true, false, false, false, false, true}, S::AskCityList},
        {"no current city, list under way", {false, true, false, false, true, false, true}, S::Wait},
        {"no current city, never a first-run handshake",
         {false, false, false, false, false, false, true},
         S::AskCityList},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchRules::nextCityWaitStep(c.wait), c.step) << c.what;
}

TEST(SplashRules, StartScreenPick)
{
    // At 08:30 on 2015-03-02, an end date of that same day already counts as gone, as the seventh
    // case shows.
    const QDateTime now(QDate(2015, 3, 2), QTime(8, 30));
    struct Case {
        const char* what;
        QStringList ends;
        int chosen;
        QList<int> expired;
    };
    // The first current row is chosen, and only the rows before it are reported as expired: past
    // dates, non-dates and empty text. A lone row is shown even when expired. With several rows
    // and none current, chosen is -1 and every row is expired.
    const Case cases[] = {
        {"no row", {}, -1, {}},
        {"one expired row is still shown", {"2014-01-01"}, 0, {}},
        {"one row without a date is still shown", {"soon"}, 0, {}},
        {"first current row wins", {"2015-03-10", "2015-04-01"}, 0, {}},
        {"two expired, third shown", {"2015-01-01", "2015-03-01", "2015-12-31"}, 2, {0, 1}},
        {"not a date, then current", {"bald", "2016-01-01"}, 1, {0}},
        {"today's date has begun: gone", {"2015-03-02", "2015-03-03"}, 1, {0}},
        {"all gone", {"2015-01-01", ""}, -1, {0, 1}},
    };
    for (const Case& c : cases) {
        // chosen is an index into ends. expired lists indexes in ascending order.
        const SplashRules::StartScreenPick pick = SplashRules::pickStartScreen(c.ends, now);
        EXPECT_EQ(pick.chosen, c.chosen) << c.what;
        EXPECT_EQ(pick.expired, c.expired) << c.what;
    }
}

TEST(SplashRules, StoredPictureIsReadInTheDocumentsFolderByItsName)
{
    const QString documents = QStringLiteral("/data/new/Documents");
    // Only a plain file name ending in .png is accepted. A full path from an older install is read
    // by its name in the current folder. Any other extension, a space, an empty stem, parent
    // references or an unrelated system path gives empty text.
    const struct {
        const char* stored;
        const char* file;
    } cases[] = {
        {"bg12.png", "/data/new/Documents/bg12.png"},
        {"logo3.png", "/data/new/Documents/logo3.png"},
        {"/data/old/Documents/bg12.png", "/data/new/Documents/bg12.png"},  // a row of an older version
        {"", ""},
        {"bg12.jpg", ""},
        {"/etc/passwd", ""},
        {"../bg12.png/..", ""},
        {"bg 12.png", ""},
        {".png", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplashRules::storedPictureFile(documents, QString::fromLatin1(c.stored)), QString::fromLatin1(c.file))
            << c.stored;
}

TEST(SplashRules, LaunchPictureByScreenPixels)
{
    EXPECT_EQ(SplashRules::launchPictureName(QSizeF(640, 1136)), QStringLiteral("Default-568h@2x.png"));
    EXPECT_EQ(SplashRules::launchPictureName(QSizeF(640, 960)), QStringLiteral("Default@2x.png"));
    EXPECT_EQ(SplashRules::launchPictureName(QSizeF(750, 1334)), QStringLiteral("Default@2x.png"));
}

TEST(SplashRules, EditionCityIsFoundWithSuffixAndWithoutMatch)
{
    auto city = [](const char* code, const char* name) {
        City c;
        c.code = QString::fromUtf8(code);
        c.name = QString::fromUtf8(name);
        return c;
    };
    // The expected index 1 is the row whose name carries a suffix, which comes ahead of the RZ2
    // row. A list without it, or an empty list, gives -1.
    EXPECT_EQ(SplashRules::indexOfEditionCity({city("XM", "厦门"), city("RZ", "嵘洲市"), city("RZ2", "嵘洲")}), 1);
    EXPECT_EQ(SplashRules::indexOfEditionCity({city("XM", "厦门")}), -1);
    EXPECT_EQ(SplashRules::indexOfEditionCity({}), -1);
    // The match ignores case and diacritics: "Zürich" contains "zur".
    EXPECT_TRUE(SplashRules::nameContains(QStringLiteral("Zürich"), QStringLiteral("zur")));
}
