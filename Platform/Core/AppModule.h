#pragma once

#include <QFunctionPointer>
#include <QString>

// The app's own modules: shared libraries built beside the program that wrap a large library
// (a browser engine, Qt Multimedia, Qt Positioning, Qt Network) behind a pure interface, so that
// the program loads them on first use instead of at its start.
namespace AppModule {

// The function `entry` of the module file `fileName`, looked for beside the program first and
// then at `builtPath` (where the build put it). The module stays loaded. Null when neither file
// is there or it has no such function.
QFunctionPointer entry(const QString& fileName, const QString& builtPath, const char* entry);

// Gives the environment what the modules add to it as they start; called first thing in main,
// before any thread starts. A module loads while workers run, and a variable it adds may move the
// whole environment while a worker reads it (that worker's getenv then crashes). Given
// beforehand, the module's setting only replaces the value.
void prepareEnvironment();

}  // namespace AppModule
