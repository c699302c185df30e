/*
 * Finds and loads the app's module libraries when they are needed, and puts in place environment
 * variables those modules would otherwise add later.
 */
#include "Platform/Core/AppModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace AppModule {

QFunctionPointer entry(const QString& fileName, const QString& builtPath, const char* entry)
{
    const QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(fileName), builtPath};
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        // A file that exists but lacks the function falls through to the next candidate; the load
        // hint keeps the library mapped so the returned pointer stays usable.
        QLibrary library(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (QFunctionPointer f = library.resolve(entry))
            return f;
    }
    return nullptr;
}

void prepareEnvironment()
{
    // The browser engine sets this graphics driver option as it starts.
    static const char* const kAddedAtStart[][2] = {{"force_s3tc_enable", "true"}};
    // A value already set in the environment is kept.
    for (const auto& variable : kAddedAtStart)
        if (!qEnvironmentVariableIsSet(variable[0]))
            qputenv(variable[0], variable[1]);
}

}  // namespace AppModule
