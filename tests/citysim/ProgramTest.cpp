#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "SimClient.h"

using namespace citysim;

namespace {

TEST(CitySimProgram, StartsPrintsItsServersWritesTheAppConfigurationAndStopsOnTerm)
{
    QTemporaryDir dir;
    const QString configPath = dir.filePath(QStringLiteral("app.ini"));
    QProcess program;
    program.start(QStringLiteral(CITYSIM_PROGRAM),
                  {QStringLiteral("--any-ports"), QStringLiteral("--seed"), QStringLiteral("5"),
                   QStringLiteral("--lines"), QStringLiteral("20"), QStringLiteral("--stations"), QStringLiteral("100"),
                   QStringLiteral("--write-config"), configPath, QStringLiteral("--fault"),
                   QStringLiteral("VersionCheck.ashx=http500")});
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("control") && program.waitForReadyRead(10000))
        out += program.readAllStandardOutput();
    out += program.readAllStandardOutput();
    ASSERT_TRUE(out.contains("control")) << out.constData() << program.readAllStandardError().constData();
    EXPECT_TRUE(out.contains("20 line directions, 100 stops (seed 5)")) << out.constData();

    const Config config = Config::fromFile(configPath);
    const int port = config.port(Config::kConfigPort, 0);
    ASSERT_GT(port, 0);
    EXPECT_TRUE(out.contains(QStringLiteral("http://127.0.0.1:%1/tolvo/").arg(port).toUtf8()));
    const QString salt = config.value(Config::kSignSalt);
    EXPECT_EQ(salt.size(), 13);
    const QString base = QStringLiteral("http://127.0.0.1:%1/tolvo/").arg(port);
    EXPECT_EQ(SimClient::get(base + "AreaList.ashx?platform=ios&sign=" + SimClient::md5("ios" + salt)).success(), 1);
    EXPECT_EQ(SimClient::get(base + "VersionCheck.ashx?app=tolvo&platform=ios&ver=1.0.0&Sign="
                             + SimClient::md5("ios" + salt + "1.0.0tolvo"))
                  .status,
              500);

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
