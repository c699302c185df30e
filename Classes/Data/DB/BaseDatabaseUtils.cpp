#include "Classes/Data/DB/BaseDatabaseUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <atomic>
#include <sys/stat.h>
#include <vector>

#include "Platform/Core/AppPaths.h"
#include "Platform/Core/Config.h"

namespace {

// Which file a path names now; `known` false when there is none.
struct FileIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;

    static FileIdentity of(const QString& path)
    {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return {};
        return {true, info.st_dev, info.st_ino};
    }
    bool operator==(const FileIdentity&) const = default;
};

// The connections this thread keeps between operations, one per file, the last used last.
struct KeptConnection {
    QString path;
    FileIdentity file;
    quint64 generation = 0;
    Database db;
};
// Raised when every kept connection is let go: one kept before is closed at its next use.
std::atomic<quint64> keptGeneration{0};
constexpr size_t kMaxKeptConnections = 4;
thread_local std::vector<KeptConnection> keptConnections;

std::optional<Database> takeKeptConnection(const QString& path)
{
    for (auto it = keptConnections.begin(); it != keptConnections.end(); ++it) {
        if (it->path != path)
            continue;
        KeptConnection kept = std::move(*it);
        keptConnections.erase(it);
        // The file was removed or replaced since: that connection would read the old one.
        if (kept.generation != keptGeneration.load() || !kept.file.known || !(FileIdentity::of(path) == kept.file))
            return std::nullopt;
        return std::move(kept.db);
    }
    return std::nullopt;
}

// The one given back last is kept (one lent inside another's operation comes back first).
void keepConnection(const QString& path, Database db)
{
    std::erase_if(keptConnections, [&path](const KeptConnection& kept) { return kept.path == path; });
    const FileIdentity file = FileIdentity::of(path);
    if (!file.known)
        return;
    if (keptConnections.size() >= kMaxKeptConnections)
        keptConnections.erase(keptConnections.begin());
    keptConnections.push_back({path, file, keptGeneration.load(), std::move(db)});
}

// The main thread's longest operation while recording. Written and read on the main thread.
std::atomic<bool> recordingMainThread{false};
BaseDatabaseUtils::MainThreadCall longestOnMainThread;
QElapsedTimer& recordingClock()
{
    static QElapsedTimer clock;
    return clock;
}

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Table and column names cannot be bound, so only plain identifiers are let into a text.
bool isPlainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 128)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name.at(i).unicode();
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
        const bool digit = u >= '0' && u <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

}  // namespace

BaseDatabaseUtils::BaseDatabaseUtils(const QString& dbName, const QString& tableName)
    : _databasePath(isPlainFileName(dbName) ? AppPaths::documentFile(dbName) : QString()), _tableName(tableName)
{
}

bool BaseDatabaseUtils::createTableIfSuccess(const QString& statement) const
{
    Connection db = openContactDB();
    if (!db)
        return false;
    if (execute(*db, statement) && handOverPassphrase(*db))
        db.discard();
    return true;
}

bool BaseDatabaseUtils::dropTable(const QString& statement) const
{
    Connection db = openContactDB();
    if (!db)
        return false;
    execute(*db, statement);
    return true;
}

QString BaseDatabaseUtils::sqlText(QStringView text, const QStringList& names) const
{
    const QStringList all = QStringList{_tableName} + names;
    QString out;
    out.reserve(text.size() + 32);
    qsizetype used = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(u"%@", from);
        if (at < 0)
            break;
        if (used >= all.size() || !isPlainIdentifier(all.at(used)))
            return {};
        out += text.mid(from, at - from);
        out += all.at(used++);
        from = at + 2;
    }
    if (used != all.size())
        return {};
    out += text.mid(from);
    return out;
}

void BaseDatabaseUtils::closeKeptConnections()
{
    ++keptGeneration;
    keptConnections.clear();
}

void BaseDatabaseUtils::startRecordingMainThreadCalls()
{
    longestOnMainThread = {};
    recordingClock().start();
    recordingMainThread = true;
}

BaseDatabaseUtils::MainThreadCall BaseDatabaseUtils::longestMainThreadCall()
{
    return longestOnMainThread;
}

void BaseDatabaseUtils::startWriteAheadLog(const QString& dbName)
{
    const BaseDatabaseUtils file(dbName, QString());
    if (file._databasePath.isEmpty() || !QFile::exists(file._databasePath))
        return;
    file.runInTransaction([](Database& db) {
        Statement version = db.prepare(QStringLiteral("PRAGMA user_version"));
        if (!version.isValid() || !version.next())
            return false;
        const qint64 value = version.int64Value(0);
        version = Statement();
        // A pragma takes no bound value; the number is the file's own.
        return execute(db, QStringLiteral("PRAGMA user_version = %1").arg(value));
    });
}

BaseDatabaseUtils::Connection BaseDatabaseUtils::openContactDB() const
{
    Connection connection;
    if (_databasePath.isEmpty())
        return connection;
    if (recordingMainThread && onMainThread()) {
        connection._startedNs = recordingClock().nsecsElapsed();
        connection._table = _tableName.isEmpty() ? _databasePath.section(QLatin1Char('/'), -1) : _tableName;
    }
    connection._db = takeKeptConnection(_databasePath);
    if (!connection._db) {
        Database db;
        if (db.open(_databasePath)) {
            // A commit appends to the write-ahead log and does not wait for the disk: a busy
            // disk takes tens of milliseconds to sync, longer than a frame on the main thread.
            // The file stays whole whatever happens; a power cut may undo the last commits.
            // (The level first: a new file's switch to the log is itself a commit.)
            db.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
            db.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
            connection._db = std::move(db);
        }
    }
    return connection;
}

BaseDatabaseUtils::Connection::Connection(Connection&& other) noexcept
    : _db(std::exchange(other._db, std::nullopt)),
      _table(std::move(other._table)),
      _startedNs(std::exchange(other._startedNs, -1)),
      _keep(other._keep)
{
}

BaseDatabaseUtils::Connection::~Connection()
{
    if (_db) {
        if (_keep && _db->isIdle()) {
            const QString path = _db->path();
            keepConnection(path, std::move(*_db));
        }
        _db.reset();
    }
    if (_startedNs >= 0 && recordingMainThread) {
        const double ms = double(recordingClock().nsecsElapsed() - _startedNs) / 1e6;
        if (ms > longestOnMainThread.ms)
            longestOnMainThread = {ms, _table};
    }
}

bool BaseDatabaseUtils::runInTransaction(const std::function<bool(Database&)>& work, bool createsTable) const
{
    Connection db = openContactDB();
    if (!db)
        return false;
    {
        Transaction transaction(*db, Database::TransactionKind::Immediate);
        if (!transaction.isActive() || !work(*db) || !transaction.commit())
            return false;
    }
    if (createsTable && handOverPassphrase(*db))
        db.discard();
    return true;
}

bool BaseDatabaseUtils::execute(Database& db, const QString& sql, const SqlValues& values)
{
    Statement st = prepareBound(db, sql, values);
    return st.isValid() && st.exec();
}

Statement BaseDatabaseUtils::prepareBound(Database& db, const QString& sql, const SqlValues& values)
{
    if (sql.trimmed().isEmpty())
        return {};
    Statement st = db.prepare(sql);
    if (!st.isValid() || st.parameterCount() != values.size())
        return {};
    int index = 1;
    for (const SqlValue& value : values) {
        if (!st.bind(index++, value))
            return {};
    }
    return st;
}

QString BaseDatabaseUtils::text(const Statement& row, QStringView column)
{
    const QString value = row.text(column.toString());
    return value.isNull() ? QStringLiteral("") : value;
}

int BaseDatabaseUtils::intValue(const Statement& row, QStringView column)
{
    return row.intValue(column.toString());
}

bool BaseDatabaseUtils::handOverPassphrase(Database& db)
{
    const QString passphrase = Config::shared().value(Config::kDbPassphrase);
    if (passphrase.isEmpty())
        return false;
    db.setKey(passphrase.toUtf8());
    return true;
}
