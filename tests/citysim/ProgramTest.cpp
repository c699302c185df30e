#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>
#include <algorithm>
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
    EXPECT_TRUE(out.contains("faults         VersionCheck.ashx=http500\n")) << out.constData();
    // The lines a rider can search for, each once.
    const QString printed = QString::fromUtf8(out);
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("\n  lines          1路 2路 .*\\(\\d+ lines; search "
                                                                   "by number, e\\.g\\. 1\\)\n"))))
        << out.constData();
    // Without --time the buses run on this machine's clock, so the app's times agree with it.
    const QRegularExpressionMatch clock
        = QRegularExpression(QStringLiteral("\n  clock          (\\d\\d:\\d\\d)\n")).match(printed);
    ASSERT_TRUE(clock.hasMatch()) << out.constData();
    const int behind = QTime::fromString(clock.captured(1), QStringLiteral("HH:mm")).secsTo(QTime::currentTime());
    const int apart = std::min((behind + 86400) % 86400, (86400 - behind) % 86400);
    EXPECT_LE(apart, 120) << clock.captured(1).toStdString();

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

// Runs a program to its end; its exit code, standard output and standard error.
struct Finished {
    int code = -1;
    QString out;
    QString err;
};

Finished runToEnd(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Finished result;
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    result.code = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

TEST(CitySimProgram, RefusesAnUnknownFaultEndpointBeforeListening)
{
    const Finished run = runToEnd(QStringLiteral(CITYSIM_PROGRAM),
                                  {QStringLiteral("--any-ports"), QStringLiteral("--lines"), QStringLiteral("4"),
                                   QStringLiteral("--stations"), QStringLiteral("10"), QStringLiteral("--fault"),
                                   QStringLiteral("startfirst.ashx=failure")});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("unknown endpoint \"startfirst.ashx\""))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("\"StartFirst.ashx\""))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("configuration"))) << run.out.toStdString();
}

TEST(CitySimProgram, HelpListsEveryEndpointAndFaultKind)
{
    const Finished run = runToEnd(QStringLiteral(CITYSIM_PROGRAM), {QStringLiteral("--help")});
    EXPECT_EQ(run.code, 0);
    for (const QString& name : FaultPlan::endpointNames())
        EXPECT_TRUE(run.out.contains(QLatin1Char(' ') + name + QLatin1Char(' '))
                    || run.out.contains(QLatin1Char(' ') + name + QLatin1Char('\n')))
            << name.toStdString();
    for (const QString& kind : FaultPlan::kindNames())
        EXPECT_TRUE(run.out.contains(QStringLiteral("\n  %1 ").arg(kind))) << kind.toStdString();
}

TEST(RunScript, HelpPrintsItsUsageAndNoCode)
{
    const Finished run = runToEnd(QStringLiteral("bash"), {QStringLiteral(RUN_SCRIPT), QStringLiteral("--help")});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Runs the app against the local server simulator.\n")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("  --fresh ")));
    for (const QString& line : run.out.split(QLatin1Char('\n')))
        EXPECT_FALSE(line.startsWith(QLatin1Char('#')) || line.contains(QStringLiteral("set -e"))
                     || line.contains(QStringLiteral("cd \"")))
            << line.toStdString();
}

}  // namespace
