#include "Classes/Data/DB/LocalFileCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

#include "Platform/Core/AppPaths.h"
#include "Platform/Db/Database.h"

namespace LocalFileCheck {

namespace {

const char* const kSideFiles[] = {"-wal", "-shm"};

// A table name from the file's own schema, quoted as an identifier: it cannot be bound.
QString quoted(QString name)
{
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

State failureOf(const Database& db)
{
    return db.lastErrorIsDamage() ? State::Damaged : State::Unreachable;
}

}  // namespace

State check(const QString& path, const QStringList& requiredTables)
{
    if (!QFileInfo(path).isFile())
        return QFileInfo::exists(path) ? State::Unreachable : State::Missing;
    // A short wait only: the check runs before the app's own connections exist.
    Database db;
    if (!db.open(path, 1000))
        return State::Unreachable;
    QStringList tables;
    {
        Statement schema = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        if (!schema.isValid())
            return failureOf(db);
        while (schema.next())
            tables.append(schema.text(0));
        if (schema.failed())
            return failureOf(db);
    }
    // Counting walks every page of a table: a file cut short or overwritten inside fails here.
    for (const QString& table : std::as_const(tables)) {
        Statement count = db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(table)));
        if (!count.isValid() || !count.next())
            return failureOf(db);
    }
    for (const QString& table : requiredTables) {
        if (!tables.contains(table))
            return State::Damaged;
    }
    return State::Sound;
}

QString asideName(const QString& path, const QDateTime& when)
{
    return path + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

bool moveAside(const QString& path)
{
    const QDateTime now = QDateTime::currentDateTime();
    QString aside = asideName(path, now);
    // Two in one second keep both.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = asideName(path, now) + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, aside))
        return false;
    for (const char* side : kSideFiles) {
        const QString from = path + QLatin1String(side);
        if (QFileInfo::exists(from) && !QFile::rename(from, aside + QLatin1String(side)))
            QFile::remove(from);  // the index is rebuilt from the log; a log left behind is not
    }
    return true;
}

bool setAsideWhenDamaged(const QString& path, const QStringList& requiredTables)
{
    return check(path, requiredTables) == State::Damaged && moveAside(path);
}

bool canWriteDocuments(const QStringList& fileNames)
{
    const QString folder = AppPaths::documentsPath();
    const QByteArray probe = QFile::encodeName(
        QDir(folder).filePath(QStringLiteral(".write-check-%1").arg(QCoreApplication::applicationPid())));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    for (const QString& name : fileNames) {
        const QByteArray file = QFile::encodeName(QDir(folder).filePath(name));
        if (::access(file.constData(), F_OK) != 0)
            continue;
        const int written = ::open(file.constData(), O_WRONLY | O_CLOEXEC);
        if (written < 0)
            return false;
        ::close(written);
    }
    return true;
}

}  // namespace LocalFileCheck
