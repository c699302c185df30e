#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "Classes/App/StaticDataImport.h"
#include "Classes/Data/DataContext.h"
#include "DiskBudget.h"

// Imports one static-data document into the documents folder of KAVRI_HOME, as the app's import
// thread does, so that a test can kill the process part-way or let the disk run full under it.
//   static_import_child <city code> <document file> [<bytes the disk has room for>]
// Prints "importing" just before the import starts and "outcome <n>" when it ends.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    // The room is the disk's as a whole, shared by the file and its log: a limit on each file's
    // size alone would let the one grow while the other is stuck.
    if (argc > 3 && !installDiskWithRoomFor(QByteArray(argv[3]).toLongLong()))
        return 3;
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly))
        return 4;
    const QByteArray body = file.readAll();
    const QString code = QString::fromLocal8Bit(argv[1]);
    DataContext::setCurrentCityCode(code);
    std::printf("importing\n");
    std::fflush(stdout);
    const StaticDataImport::Outcome outcome = StaticDataImport::importBody(body, code);
    std::printf("outcome %d\n", int(outcome));
    std::fflush(stdout);
    return 0;
}
