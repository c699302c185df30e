#pragma once

#include <QString>

// The app package's resources (Resources/ in the source tree): images, texts, lists, sounds and
// the localisation table. KAVRI_RESOURCES names the folder; otherwise the folder the build was
// made from, then "Resources" beside the executable.
namespace AppResources {

QString resourcesPath();

// The full path of a resource file, or an empty text when there is none.
QString pathForResource(const QString& name, const QString& type = QString());

// The app's text for a localisation key; the key itself when the table has no entry.
QString localizedString(const QString& key);

}  // namespace AppResources
