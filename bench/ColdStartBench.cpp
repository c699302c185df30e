// Cold start: from starting the process to its first frame, the app against a bare Qt Widgets
// window, both on the offscreen platform. Each iteration starts the bare window and then the
// app, so that a change in the machine's load falls on both alike; the time is taken when the
// program writes "first frame" (KAVRI_QUIT_AFTER_FIRST_FRAME), and its quitting is not timed.
//
//   later_launch  a launch after the first one: the rider's city, its lines and start-screen
//                 pictures are stored (made once by running the app against the simulator)
//   first_launch  a new installation: an empty data folder every time
//
// Before those, the longest database operation on the app's main thread is taken from a whole
// first launch (handshake, city list, static data) and a whole later launch
// (KAVRI_REPORT_DATABASE_STALL): a frame is 16 ms, and the database must never hold one up.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tools/citysim/CitySim.h"

extern char** environ;

namespace {

struct Launch {
    QString home;    // KAVRI_HOME; empty: a new one each time
    QString config;  // KAVRI_CONFIG
};

struct Setup {
    std::unique_ptr<citysim::CitySim> sim;
    QTemporaryDir folder;
    Launch later;
    QString config;
};
Setup* setup = nullptr;

// A whole launch's longest database operation on the main thread, as the app reported it.
std::string firstLaunchStall;
std::string laterLaunchStall;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<std::string> environmentWith(const QList<QPair<QByteArray, QByteArray>>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const bool replaced = std::any_of(changes.begin(), changes.end(), [&](const auto& c) {
            return entry.compare(0, size_t(c.first.size()) + 1, (c.first + '=').toStdString()) == 0;
        });
        if (!replaced)
            env.push_back(entry);
    }
    for (const auto& c : changes)
        env.push_back((c.first + '=' + c.second).toStdString());
    return env;
}

// A started program with its standard output at `out`.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child spawn(const QString& program, const Launch& launch, bool quitAfterFirstFrame)
{
    QList<QPair<QByteArray, QByteArray>> changes{{"QT_QPA_PLATFORM", "offscreen"}};
    if (quitAfterFirstFrame)
        changes.append(qMakePair(QByteArray("KAVRI_QUIT_AFTER_FIRST_FRAME"), QByteArray("1")));
    else
        changes.append(qMakePair(QByteArray("KAVRI_REPORT_DATABASE_STALL"), QByteArray("1")));
    if (!launch.home.isEmpty())
        changes.append(qMakePair(QByteArray("KAVRI_HOME"), launch.home.toUtf8()));
    if (!launch.config.isEmpty())
        changes.append(qMakePair(QByteArray("KAVRI_CONFIG"), launch.config.toUtf8()));
    const std::vector<std::string> env = environmentWith(changes);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string path = program.toStdString();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};

    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Child child;
    if (posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    child.out = pipeFds[0];
    return child;
}

// Waits for the program to end; answers what it wrote.
std::string finish(Child& child)
{
    std::string output;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(child.out, buffer, sizeof buffer)) > 0)
        output.append(buffer, size_t(got));
    ::close(child.out);
    int status = 0;
    if (child.pid > 0)
        ::waitpid(child.pid, &status, 0);
    return output;
}

// The app's report of its longest main-thread database operation, from what it wrote.
std::string stallLine(const std::string& output)
{
    const std::string lead = "longest main-thread database call: ";
    const size_t at = output.find(lead);
    if (at == std::string::npos)
        return "not reported";
    const size_t end = output.find('\n', at);
    return output.substr(at + lead.size(), end == std::string::npos ? std::string::npos : end - at - lead.size());
}

// Milliseconds from starting `program` to its "first frame" line; -1 when it never came.
double timeToFirstFrame(const QString& program, const Launch& launch)
{
    QTemporaryDir fresh;
    Launch used = launch;
    if (used.home.isEmpty()) {
        used.home = fresh.path();
        used.config = QDir(fresh.path()).filePath(QStringLiteral("kavri.ini"));
    }
    QElapsedTimer clock;
    clock.start();
    Child child = spawn(program, used, true);
    if (child.pid < 0)
        return -1;
    std::string line;
    char c = 0;
    while (::read(child.out, &c, 1) == 1 && c != '\n')
        line += c;
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    finish(child);
    return line == "first frame" ? ms : -1;
}

void coldStart(benchmark::State& state, bool laterLaunch)
{
    Launch launch;
    if (laterLaunch)
        launch = setup->later;
    else
        launch.config = setup->config;  // every new installation talks to the simulator
    std::vector<double> app;
    std::vector<double> bare;
    for (auto _ : state) {
        const double b = timeToFirstFrame(QStringLiteral(BARE_WINDOW_PROGRAM), {});
        const double a = timeToFirstFrame(QStringLiteral(KAVRI_PROGRAM), launch);
        if (a < 0 || b < 0) {
            state.SkipWithError("a program did not report its first frame");
            return;
        }
        state.SetIterationTime(a / 1000.0);
        app.push_back(a);
        bare.push_back(b);
    }
    const double appMedian = median(app);
    const double bareMedian = median(bare);
    state.counters["app_ms"] = appMedian;
    state.counters["bare_ms"] = bareMedian;
    state.counters["ratio"] = bareMedian > 0 ? appMedian / bareMedian : 0;
    std::printf("%s: app %.1f ms, bare window %.1f ms (medians of %zu) = %.2fx (limit 1.5x)\n",
                laterLaunch ? "later launch" : "first launch", appMedian, bareMedian, app.size(),
                bareMedian > 0 ? appMedian / bareMedian : 0);
}

// Runs the app once against the simulator until its first launch is through (the city and its
// lines stored), so that the later launches start from a used installation.
bool prepareLaterLaunch(Setup& s)
{
    s.later.home = QDir(s.folder.path()).filePath(QStringLiteral("later"));
    s.later.config = s.config;
    QDir().mkpath(s.later.home);
    Child child = spawn(QStringLiteral(KAVRI_PROGRAM), s.later, false);
    if (child.pid < 0)
        return false;
    const QString defaults = QDir(s.later.home).filePath(QStringLiteral("Preferences/defaults.ini"));
    QElapsedTimer waited;
    waited.start();
    bool done = false;
    while (!done && waited.elapsed() < 30000) {
        QThread::msleep(200);
        const QSettings stored(defaults, QSettings::IniFormat);
        done = stored.value(QStringLiteral("isNotfirstTime")).toBool()
               && !stored.value(QStringLiteral("def_bg")).toString().isEmpty();
    }
    // A moment more for the import to commit, then the app ends as a closed window ends it.
    QThread::msleep(1000);
    ::kill(child.pid, SIGTERM);
    firstLaunchStall = stallLine(finish(child));
    if (!done)
        return false;

    // A whole later launch: the splash, the handshake and what its reply stores, the home.
    Child later = spawn(QStringLiteral(KAVRI_PROGRAM), s.later, false);
    if (later.pid < 0)
        return false;
    QThread::msleep(5000);
    ::kill(later.pid, SIGTERM);
    laterLaunchStall = stallLine(finish(later));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // The simulator draws its map with fonts, so this process needs a (windowless) GUI too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    Setup s;
    setup = &s;
    citysim::SimOptions options;
    options.lines = 200;
    options.stations = 2000;
    s.sim = std::make_unique<citysim::CitySim>(options);
    QString error;
    s.config = QDir(s.folder.path()).filePath(QStringLiteral("kavri.ini"));
    if (!s.sim->start(&error) || !s.sim->writeAppConfig(s.config)) {
        std::fprintf(stderr, "the simulator did not start: %s\n", qPrintable(error));
        return 1;
    }
    if (!prepareLaterLaunch(s)) {
        std::fprintf(stderr, "the app's first launch did not finish\n");
        return 1;
    }
    std::printf("longest main-thread database call (limit 16 ms): first launch %s, later launch %s\n",
                firstLaunchStall.c_str(), laterLaunchStall.c_str());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RegisterBenchmark("cold_start/later_launch", coldStart, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(40);
    benchmark::RegisterBenchmark("cold_start/first_launch", coldStart, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(40);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s.sim->stop();
    return 0;
}
