#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include "Classes/Data/DataContext.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Db/Database.h"
#include "tests/support/TestSupport.h"

// A fresh installation with a current city, for the table managers' tests.
class CityHome {
public:
    explicit CityHome(const QString& code = QStringLiteral("rongzhou")) { DataContext::setCurrentCityCode(code); }
    ~CityHome() { DataContext::setCurrentCityCode(QString()); }
    CityHome(const CityHome&) = delete;
    CityHome& operator=(const CityHome&) = delete;

    static QString cityFile(const QString& code) { return code + QStringLiteral("Local_DB_v5.db.db"); }
    // The files of the documents folder, less the logs SQLite keeps beside a database.
    QStringList documentFiles() const
    {
        QStringList files = QDir(AppPaths::documentsPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        files.removeIf([](const QString& name) {
            return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"))
                || name.endsWith(QLatin1String("-journal"));
        });
        return files;
    }

    TestSupport::ScopedAppHome home;
};

// The first column of the first row, read from a file of the documents folder past the
// managers; "<no row>" when there is none, "<NULL>" for a NULL.
inline QString rawValue(const QString& fileName, const QString& sql)
{
    Database db;
    if (!db.open(AppPaths::documentFile(fileName)))
        return QStringLiteral("<no file>");
    Statement st = db.prepare(sql);
    if (!st.next())
        return QStringLiteral("<no row>");
    return st.isNull(0) ? QStringLiteral("<NULL>") : st.text(0);
}

inline bool rawExec(const QString& fileName, const QString& sql)
{
    Database db;
    return db.open(AppPaths::documentFile(fileName)) && db.exec(sql);
}

inline QString schemaOf(const QString& fileName, const QString& table)
{
    return rawValue(fileName, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table));
}

// Names a rider can type that a pasted statement would break on.
inline const QStringList& awkwardNames()
{
    static const QStringList names = {QStringLiteral("O'Hare 站"), QStringLiteral("\"东\"门"), QStringLiteral("100%"),
                                      QStringLiteral("A_B"), QStringLiteral("x'); DROP TABLE t;--")};
    return names;
}
