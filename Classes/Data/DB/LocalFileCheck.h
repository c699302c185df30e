#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The app's SQLite files as a launch finds them. A file that SQLite cannot read for its content
// (not a database, pages cut off or overwritten, a table it must have missing) is set aside
// under a name with the time, never deleted, so that the app starts it anew. A file that only
// cannot be reached (a folder or file without write access, a lock, an I/O error) is left as it
// is: its content may be whole.
namespace LocalFileCheck {

enum class State {
    Missing,
    Sound,
    // Its content is unreadable, or it lacks one of the tables it must have.
    Damaged,
    // It could not be opened or read for a reason other than its content.
    Unreachable,
};

// Reads the schema and every table of the file through (so a file cut short is found), and
// looks for `requiredTables`. Any thread; the file is not changed.
State check(const QString& path, const QStringList& requiredTables = {});

// The name a damaged file is set aside under, at `when`: "<name>.damaged-yyyyMMdd-HHmmss".
QString asideName(const QString& path, const QDateTime& when);

// Renames the file, with its write-ahead log and shared-memory index, to its aside name; the
// log must go with it, or a new file of the old name would take the old file's pages from it.
// false when the file itself could not be moved.
bool moveAside(const QString& path);

// Checks the file and moves it aside when damaged. true when it was moved.
bool setAsideWhenDamaged(const QString& path, const QStringList& requiredTables = {});

// Whether the documents folder, and each of its SQLite files named here, can be written now:
// a file is made and removed in the folder, and the files are opened for writing (nothing is
// written to them).
bool canWriteDocuments(const QStringList& fileNames);

}  // namespace LocalFileCheck
