#include <gtest/gtest.h>

#include <QFile>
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
    // Output is read until the word control appears, or until a 10 s wait brings nothing new; the
    // read after the loop takes whatever came with the last chunk.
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
    // secsTo is negative when the printed time is ahead or midnight has passed, so both ways round
    // the day are tried and the shorter one is kept. With a printed 23:59 and a current 00:00,
    // behind is -86340, the first term is 60, the second is 86340, and apart is 60. Printing
    // minutes only can already put the times up to 59 s apart.
    const int behind = QTime::fromString(clock.captured(1), QStringLiteral("HH:mm")).secsTo(QTime::currentTime());
    const int apart = std::min((behind + 86400) % 86400, (86400 - behind) % 86400);
    EXPECT_LE(apart, 120) << clock.captured(1).toStdString();

    const Config config = Config::fromFile(configPath);
    // The port is read back from the file the program wrote, and the test needs a positive one to
    // go on.
    const int port = config.port(Config::kConfigPort, 0);
    ASSERT_GT(port, 0);
    EXPECT_TRUE(out.contains(QStringLiteral("http://127.0.0.1:%1/tolvo/").arg(port).toUtf8()));
    const QString salt = config.value(Config::kSignSalt);
    EXPECT_EQ(salt.size(), 13);
    const QString base = QStringLiteral("http://127.0.0.1:%1/tolvo/").arg(port);
    // AreaList is signed with the MD5 of platform then salt, and VersionCheck with platform, salt,
    // version and app in that order. The first must succeed. The second is signed the same way, so
    // its 500 is expected from the http500 fault given on the command line.
    EXPECT_EQ(SimClient::get(base + "AreaList.ashx?platform=ios&sign=" + SimClient::md5("ios" + salt)).success(), 1);
    EXPECT_EQ(SimClient::get(base + "VersionCheck.ashx?app=tolvo&platform=ios&ver=1.0.0&Sign="
                             + SimClient::md5("ios" + salt + "1.0.0tolvo"))
                  .status,
              500);

    ::kill(pid_t(program.processId()), SIGTERM);
    // After SIGTERM the program must end by itself within 10 s, normally and with code 0.
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// Runs a program to its end; its exit code, standard output and standard error.
struct Finished {
    // Stays -1 when the run timed out or ended by a signal, and both outputs are then left empty.
    int code = -1;
    QString out;
    QString err;
};

Finished runToEnd(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Finished result;
    // A run longer than 20 s, or one ended by a signal, is killed and waited for so that no child
    // outlives the test.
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
    // Exit code 2 and nothing about the configuration on standard output show the bad fault is
    // refused before the servers start. The message names the wrong endpoint and also the one it
    // differs from only in case.
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("unknown endpoint \"startfirst.ashx\""))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("\"StartFirst.ashx\""))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("configuration"))) << run.out.toStdString();
}

TEST(CitySimProgram, HelpListsEveryEndpointAndFaultKind)
{
    const Finished run = runToEnd(QStringLiteral(CITYSIM_PROGRAM), {QStringLiteral("--help")});
    EXPECT_EQ(run.code, 0);
    // A name must stand between a space and a space or line end, so a name found only inside a
    // longer one does not count; each fault kind must begin an indented line.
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
    // The help must be usage text alone, with no comment lines, set -e or cd taken from the
    // script's body.
    for (const QString& line : run.out.split(QLatin1Char('\n')))
        EXPECT_FALSE(line.startsWith(QLatin1Char('#')) || line.contains(QStringLiteral("set -e"))
                     || line.contains(QStringLiteral("cd \"")))
            << line.toStdString();
}

}  // namespace

// The scripts' build and test commands, run over stand-in tools that write down how they were
// called: a machine with little memory chooses fewer jobs through CMake's and CTest's own settings.
TEST(BuildScripts, TheJobCountsFollowCMakesAndCTestsSettingsOrElseOneACore)
{
    QTemporaryDir tools;
    const QString log = tools.filePath(QStringLiteral("calls"));
    const auto writeTool = [&](const QString& name, const QByteArray& body) {
        QFile file(tools.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    };
    // Seven cores; every package present; the build stops the run and the gallery before they
    // start anything.
    writeTool(QStringLiteral("nproc"), "echo 7\n");
    writeTool(QStringLiteral("dpkg-query"), "echo 'install ok installed'\n");
    // Each call appends "cmake" and its arguments to the file named by CALLS; a --build with
    // STOP_AFTER_BUILD set exits with 3.
    writeTool(QStringLiteral("cmake"),
              "echo \"cmake $*\" >>\"$CALLS\"\n"
              "if [ \"$1\" = --build ] && [ -n \"$STOP_AFTER_BUILD\" ]; then exit 3; fi\n");
    writeTool(QStringLiteral("ctest"), "echo \"ctest $*\" >>\"$CALLS\"\n");

    struct Case {
        QString script;
        QStringList arguments;
        QString buildJobs;  // CMAKE_BUILD_PARALLEL_LEVEL, unset when empty
        QString testJobs;   // CTEST_PARALLEL_LEVEL, unset when empty
        QStringList calls;  // what the build and the tests were asked for, in order
    };
    // Without the variables, both counts come from nproc, which reports 7. A variable that is set
    // wins only for its own command, as the sanitize case shows with build 3 and tests still at 7.
    // The run and screens scripts only build, so CTEST_PARALLEL_LEVEL never shows up in their
    // calls.
    const QList<Case> cases = {
        {"test",
         {},
         "",
         "",
         {"cmake --build build --parallel 7", "ctest --test-dir build --output-on-failure --parallel 7 --timeout 300"}},
        {"test",
         {},
         "3",
         "2",
         {"cmake --build build --parallel 3", "ctest --test-dir build --output-on-failure --parallel 2 --timeout 300"}},
        {"test",
         {"--sanitize"},
         "3",
         "",
         {"cmake --build build-sanitize --parallel 3",
          "ctest --test-dir build-sanitize --output-on-failure --parallel 7 --timeout 300"}},
        {"run", {}, "", "", {"cmake --build build --parallel 7 --target kavri citysim_app"}},
        {"run", {"--fresh"}, "2", "5", {"cmake --build build --parallel 2 --target kavri citysim_app"}},
        {"screens", {"build-gallery"}, "3", "", {"cmake --build build-gallery --parallel 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            (c.script + ' ' + c.arguments.join(' ') + " jobs " + c.buildJobs + '/' + c.testJobs).toStdString());
        // The log is removed before each case so that each script's calls are compared on their
        // own.
        QFile::remove(log);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), tools.path() + ':' + environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("CALLS"), log);
        // Inherited values are removed first so the host's own settings cannot change what the
        // scripts choose.
        environment.remove(QStringLiteral("CMAKE_BUILD_PARALLEL_LEVEL"));
        environment.remove(QStringLiteral("CTEST_PARALLEL_LEVEL"));
        if (!c.buildJobs.isEmpty())
            environment.insert(QStringLiteral("CMAKE_BUILD_PARALLEL_LEVEL"), c.buildJobs);
        if (!c.testJobs.isEmpty())
            environment.insert(QStringLiteral("CTEST_PARALLEL_LEVEL"), c.testJobs);
        if (c.script != QStringLiteral("test"))
            environment.insert(QStringLiteral("STOP_AFTER_BUILD"), QStringLiteral("1"));

        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("bash"), QStringList{QStringLiteral(SCRIPTS_DIR "/") + c.script} + c.arguments);
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitCode(), c.script == QStringLiteral("test") ? 0 : 3)
            << process.readAllStandardError().constData();

        QFile calls(log);
        ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
        QStringList asked;
        // Only build and ctest calls are compared, in order; any other cmake call the scripts make
        // is left out.
        for (const QString& line : QString::fromUtf8(calls.readAll()).split('\n', Qt::SkipEmptyParts))
            if (line.startsWith(QStringLiteral("cmake --build")) || line.startsWith(QStringLiteral("ctest")))
                asked << line;
        EXPECT_EQ(asked.join('\n').toStdString(), c.calls.join('\n').toStdString());
    }
}
