// citysim: every server the app talks to, on loopback, over a generated 嵘洲.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <QTime>
#include <QTimeZone>
#include <csignal>
#include <cstdio>

#include "tools/citysim/CitySim.h"
#include "tools/citysim/NmeaDrive.h"

namespace {

// A rider running the demo has this long at the first stop to open the line and arm a reminder.
constexpr int kDriveLeadInSeconds = 90;

// One port option: its command-line name, the SimOptions member it fills, and the port used when
// it is not given.
struct PortOption {
    const char* name;
    int citysim::SimOptions::*field;
    int standard;
};

// This table both registers the port options and reads them back, so adding a server port needs
// only a row here.
const PortOption kPorts[] = {
    {"config-port", &citysim::SimOptions::configPort, 20001},
    {"static-port", &citysim::SimOptions::staticPort, 20003},
    {"poi-port", &citysim::SimOptions::poiPort, 20005},
    {"report-port", &citysim::SimOptions::reportPort, 7777},
    {"city-port", &citysim::SimOptions::cityPort, 20007},
    {"control-port", &citysim::SimOptions::controlPort, 20009},
    // The map service.
    {"map-port", &citysim::SimOptions::mapPort, 20011},
};

// The endpoint names and fault kinds --fault takes, wrapped for a terminal.
QString faultHelp()
{
    // Names are packed into lines of at most 78 characters. Each line starts with one space and
    // each name adds another before it, so names are indented by two.
    QString text = QStringLiteral("Fault endpoints (case-sensitive; * for all):\n");
    QString line = QStringLiteral(" ");
    for (const QString& name : citysim::FaultPlan::endpointNames()) {
        if (line.size() + 1 + name.size() > 78) {
            text += line + QLatin1Char('\n');
            line = QStringLiteral(" ");
        }
        line += QLatin1Char(' ') + name;
    }
    text += line + QLatin1Char('\n');
    text += QStringLiteral("Fault kinds:\n"
                           "  none        answer normally (after the delay MS)\n"
                           "  timeout     never answer; the client times out\n"
                           "  http500     status 500 with a short text\n"
                           "  notjson     status 200 with an HTML page\n"
                           "  failure     the envelope with \"success\" 0\n"
                           "  wrongtypes  numbers as texts, texts as numbers, lists as objects\n"
                           "  truncated   half of the answer, then the connection closes\n"
                           "  cut         a whole download cut half-way (e.g. offline/package=cut)\n"
                           "  body        status 200 with an empty body (tests set a body and status)\n");
    text += QStringLiteral("Example: --fault StartFirst.ashx=timeout --fault latestio.json=none:2000");
    return text;
}

// Every command-line or start-up error prints one line to stderr and ends main with status 2.
int fail(const QString& text)
{
    QTextStream(stderr) << "citysim: " << text << Qt::endl;
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Block the stop signals before any server thread exists, so that only sigwait below
    // receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up while an answer is written must not end the simulator.
    std::signal(SIGPIPE, SIG_IGN);

    // The map tiles are drawn with fonts, which need a GUI application; it never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("citysim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local simulator of every server the 嵘洲公交 app talks to."));
    parser.addHelpOption();
    QList<QCommandLineOption> options{
        {QStringLiteral("seed"), QStringLiteral("Seed of the generated city."), QStringLiteral("N"),
         QStringLiteral("1")},
        {QStringLiteral("lines"), QStringLiteral("Number of line directions."), QStringLiteral("N"),
         QString::number(citysim::kDefaultLineDirections)},
        {QStringLiteral("stations"), QStringLiteral("Number of stops."), QStringLiteral("N"),
         QString::number(citysim::kDefaultStations)},
        {QStringLiteral("host"), QStringLiteral("Address to listen on."), QStringLiteral("HOST"),
         QStringLiteral("127.0.0.1")},
        {QStringLiteral("any-ports"), QStringLiteral("Listen on free ports instead of the standard ones.")},
        {QStringLiteral("config"), QStringLiteral("Read the secrets from this app configuration file."),
         QStringLiteral("FILE")},
        {QStringLiteral("write-config"),
         QStringLiteral(
             "Write the app's demo configuration (hosts, ports, secrets) to FILE; secrets it already holds are kept."),
         QStringLiteral("FILE")},
        {QStringLiteral("write-nmea"),
         QStringLiteral("Write a drive through the city (NMEA, one fix a second, from the simulated time) to FILE."),
         QStringLiteral("FILE")},
        {QStringLiteral("fault"),
         QStringLiteral("Misbehave: ENDPOINT=KIND[:MS], repeatable (see the lists above); MS is a delay in "
                        "milliseconds before answering."),
         QStringLiteral("FAULT")},
        {QStringLiteral("time"),
         QStringLiteral("Simulated time of day to start at (default: this machine's local time, so that the "
                        "app's times agree with its clock)."),
         QStringLiteral("HH:MM")},
        {QStringLiteral("speed"), QStringLiteral("Simulated seconds per real second (0 stops the buses)."),
         QStringLiteral("X"), QStringLiteral("1")},
    };
    // The map service's offline packages.
    options.append({QStringLiteral("map-folder"),
                    QStringLiteral("Build and keep the offline map packages in DIR (default: a folder in the "
                                   "system's temporary folder)."),
                    QStringLiteral("DIR")});
    // Port options get no default in the parser, so isSet can tell an explicit port from one
    // chosen by --any-ports or the table.
    for (const PortOption& p : kPorts)
        options.append({QString::fromLatin1(p.name), QStringLiteral("Port (default %1).").arg(p.standard),
                        QStringLiteral("PORT")});
    parser.addOptions(options);
    // The fault lists are appended to the description so that --help shows them. The --fault text
    // refers to them as "the lists above".
    parser.setApplicationDescription(parser.applicationDescription() + QLatin1String("\n\n") + faultHelp());
    // QCommandLineParser::process prints and exits on --help or on an unknown option, before any
    // value is read.
    parser.process(app);

    citysim::SimOptions o;
    bool ok = true;
    // The same ok flag is overwritten by each conversion and checked right after it.
    o.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
    if (!ok)
        return fail(QStringLiteral("--seed takes a number"));
    o.lines = parser.value(QStringLiteral("lines")).toInt(&ok);
    if (!ok || o.lines < 2)
        return fail(QStringLiteral("--lines takes a number of at least 2"));
    o.stations = parser.value(QStringLiteral("stations")).toInt(&ok);
    if (!ok || o.stations < 2)
        return fail(QStringLiteral("--stations takes a number of at least 2"));
    o.host = parser.value(QStringLiteral("host"));
    const bool anyPorts = parser.isSet(QStringLiteral("any-ports"));
    for (const PortOption& p : kPorts) {
        const QString name = QString::fromLatin1(p.name);
        // An explicit port always wins. Otherwise --any-ports asks for 0 and the default is the
        // table's port. When the option is not set, ok keeps the true left by the last check, and
        // 0 passes the range test.
        o.*p.field = parser.isSet(name) ? parser.value(name).toInt(&ok) : (anyPorts ? 0 : p.standard);
        if (!ok || o.*p.field < 0 || o.*p.field > 65535)
            return fail(QStringLiteral("--%1 takes a port").arg(name));
    }
    o.mapFolder = parser.value(QStringLiteral("map-folder"));
    const QTime start = parser.isSet(QStringLiteral("time"))
        ? QTime::fromString(parser.value(QStringLiteral("time")), QStringLiteral("HH:mm"))
        : QTime::currentTime();
    if (!start.isValid())
        return fail(QStringLiteral("--time takes HH:MM"));
    // Milliseconds are dropped. For example, 08:30:15.700 gives 30615.
    o.startSecondOfDay = start.msecsSinceStartOfDay() / 1000;
    o.clockSpeed = parser.value(QStringLiteral("speed")).toDouble(&ok);
    // Zero is allowed and, per the option text, freezes the buses; only negative or non-numeric
    // values are refused.
    if (!ok || o.clockSpeed < 0)
        return fail(QStringLiteral("--speed takes a number of 0 or more"));

    // Secrets: from --config, else from the file to be rewritten (so that an app keeps its
    // stored city credential across runs), else drawn afresh.
    const QString writeConfig = parser.value(QStringLiteral("write-config"));
    QString source = parser.value(QStringLiteral("config"));
    // The file to be written counts as a source only when it already exists, so a first run draws
    // fresh secrets instead of failing.
    if (source.isEmpty() && !writeConfig.isEmpty() && QFileInfo::exists(writeConfig))
        source = writeConfig;
    if (!source.isEmpty()) {
        // Only an explicit --config can name a missing file here.
        if (!QFileInfo::exists(source))
            return fail(QStringLiteral("no configuration file %1").arg(source));
        o.secrets = citysim::SimSecrets::fromConfig(Config::fromFile(source));
    }

    citysim::CitySim sim(o);
    // Faults are parsed before the servers start, and the first bad setting stops the run with the
    // parser's reason.
    for (const QString& setting : parser.values(QStringLiteral("fault"))) {
        QString why;
        if (!sim.faults().parse(setting, &why))
            return fail(QStringLiteral("--fault %1: %2").arg(setting, why));
    }
    QString error;
    if (!sim.start(&error))
        return fail(error);
    // The app configuration is written only after the servers have started.
    if (!writeConfig.isEmpty() && !sim.writeAppConfig(writeConfig))
        return fail(QStringLiteral("cannot write %1").arg(writeConfig));

    const QString writeNmea = parser.value(QStringLiteral("write-nmea"));
    if (!writeNmea.isEmpty()) {
        QFile drive(writeNmea);
        // The drive begins today at the simulated start time in local time, converted to UTC
        // because NMEA fixes carry UTC times.
        const QDateTime startOfDrive = QDateTime(QDate::currentDate(), start, Qt::LocalTime).toUTC();
        // QIODevice::write gives -1 on failure, which is treated like a failed open.
        if (!drive.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || drive.write(citysim::nmeaDrive(sim.city(), startOfDrive, 8.0, kDriveLeadInSeconds)) < 0)
            return fail(QStringLiteral("cannot write %1").arg(writeNmea));
    }

    QTextStream out(stdout);
    out << "citysim: " << sim.city().name << ", " << sim.city().lines.size() << " line directions, "
        << sim.city().stops.size() << " stops (seed " << o.seed << ")\n"
        << "  configuration  " << sim.baseUrl(citysim::SimServer::Config) << "\n"
        << "  static data    " << sim.baseUrl(citysim::SimServer::Static) << "IGet/StaticBusData.json\n"
        << "  real-time      " << sim.baseUrl(citysim::SimServer::City) << "\n"
        << "  places         " << sim.baseUrl(citysim::SimServer::Poi) << "SinglePOI.ashx\n"
        << "  error reports  " << sim.baseUrl(citysim::SimServer::Report) << "System/UserFeedbackAdd.ashx\n"
        << "  control        " << sim.baseUrl(citysim::SimServer::Control) << "\n"
        << "  maps           " << sim.baseUrl(citysim::SimServer::Map) << "tiles/{z}/{x}/{y}.png\n";
    // The simulated time is reduced to a second of the day. For example, 90000 gives 3600, shown
    // as 01:00. A speed other than 1 is appended.
    out << "  clock          "
        << QTime::fromMSecsSinceStartOfDay(int(sim.clock().now() % 86400) * 1000).toString(QStringLiteral("HH:mm"))
        << (o.clockSpeed == 1.0 ? QString() : QStringLiteral(" at %1x").arg(o.clockSpeed)) << "\n"
        << "  lines          " << citysim::lineNamesDescription(sim.city(), 40) << "\n";
    const QStringList faults = sim.faults().activeSettings();
    out << "  faults         " << (faults.isEmpty() ? QStringLiteral("none") : faults.join(QStringLiteral(" ")))
        << "\n";
    if (!writeConfig.isEmpty())
        out << "  app configuration written to " << writeConfig << "\n";
    if (!writeNmea.isEmpty())
        out << "  drive written to " << writeNmea << " (" << kDriveLeadInSeconds
            << " s at the first stop, then the line)\n    " << citysim::nmeaDriveDescription(sim.city()) << "\n";
    out.flush();

    int received = 0;
    // The main thread runs no event loop. It waits here until SIGINT or SIGTERM, which were
    // blocked at the start, then stops the servers.
    sigwait(&stopSignals, &received);
    sim.stop();
    return 0;
}
