/*
 * Scans every .h and .cpp file under the app's Classes directory and pulls each include target out
 * with a regular expression. Any include that belongs to Qt's widget module fails the test, and
 * the failure lists each file with its header. A header counts when its path starts with
 * QtWidgets, or when its last path segment matches a file in the installed QtWidgets header
 * directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>

// The app's own code is written against the platform layer only: no file under Classes/
// includes a header of Qt's widget module.
TEST(Layering, classesIncludeNoQtWidgetHeader)
{
    // Taking the names from the installed headers keeps the forbidden set in step with the Qt
    // build in use. The assert stops a missing directory from leaving the set silently empty.
    const QDir widgets(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
    ASSERT_TRUE(widgets.exists());
    QSet<QString> forbidden;
    for (const QString& name : widgets.entryList(QDir::Files))
        forbidden.insert(name);
    const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"),
                                     QRegularExpression::MultilineOption);
    QStringList offenders;
    QDirIterator it(QStringLiteral(APP_SOURCE_DIR "/Classes"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ++files;
        auto matches = include.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext()) {
            const QString header = matches.next().captured(1);
            // Takes the last path segment, so QtWidgets/QLabel and a bare QLabel both compare as
            // QLabel.
            const QString base = header.section(QLatin1Char('/'), -1);
            if (header.startsWith(QLatin1String("QtWidgets")) || forbidden.contains(base))
                offenders.append(path + QStringLiteral(": ") + header);
        }
    }
    // A wrong APP_SOURCE_DIR would find no files and pass vacuously; this check catches that.
    EXPECT_GT(files, 0);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}
