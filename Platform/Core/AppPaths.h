#pragma once

#include <QString>

// Where the app keeps its files. On a phone each of these is a folder of the app's sandbox;
// here they live under the per-user data folder. KAVRI_HOME moves all of them at once, which
// tests and the demo run use to start from a clean installation.
namespace AppPaths {

// The documents folder: database files and start-screen images. Created when missing.
QString documentsPath();

// A file in the app's own data folder ("Library"), kept out of the documents folder: the
// analytics record. The folder is created when missing.
QString libraryFile(const QString& fileName);

// A file in the app's caches folder ("Library/Caches"): what can be made again from other files
// and may be lost at any time. The folder is created when missing.
QString cachesFile(const QString& fileName);

// The file behind UserDefaults.
QString userDefaultsFile();

// The settings file read by Config (hosts, salt, credentials, keys). KAVRI_CONFIG names it
// directly; otherwise it sits beside the user defaults.
QString configFile();

// A file name in the documents folder.
QString documentFile(const QString& fileName);

// Server values that become file names must be plain tokens: [A-Za-z0-9_-]{1,64}.
bool isSafeFileToken(const QString& token);

}  // namespace AppPaths
