#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

#include "Classes/App/StaticDataImport.h"
#include "Classes/Data/DataContext.h"

// Imports one static-data document into the documents folder of KAVRI_HOME, as the app's import
// thread does, so that a test can kill the process part-way or let the disk run full under it.
//   static_import_child <city code> <document file> [<largest file size in bytes>]
// Prints "importing" just before the import starts and "outcome <n>" when it ends.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    if (argc > 3) {
        // Writes past the size fail (EFBIG) instead of ending the process, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t most = rlim_t(QByteArray(argv[3]).toULongLong());
        const rlimit limit{most, most};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
    }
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
