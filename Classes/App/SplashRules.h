#pragma once

#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "Classes/Data/Model/City.h"

// What the splash shows and which city it loads, as plain functions.
namespace SplashRules {

// The edition's city: the splash of a first launch loads the listed city whose name holds it.
constexpr const char* kEditionCityName = "嵘洲";

// The start-screen picture among a table's rows, given their end texts in table order: a
// single row is shown whatever its date; of several, the first whose end date (read as
// "yyyy-MM-dd", at the start of that day) lies after `now`. Every row passed over on the way
// (end date gone, or no date) is expired and is to be removed with its file.
struct StartScreenPick {
    int chosen = -1;  // -1: none
    QList<int> expired;
};
StartScreenPick pickStartScreen(const QStringList& endTexts, const QDateTime& now);

// The file of a stored start-screen picture, in the documents folder `documents`: pictures are
// stored by their file name there ("bg12.png"); rows of older versions hold a whole path, whose
// folder may since have moved, and are read by their file name too. Only our own pictures
// (a plain name ending in ".png") are answered; anything else gives the empty text.
QString storedPictureFile(const QString& documents, const QString& stored);

// The app's own launch picture for a screen of that many pixels.
QString launchPictureName(const QSizeF& screenPixels);

// Containment ignoring case and accents, as the city list is searched.
bool nameContains(const QString& name, const QString& part);

// The first city whose name holds the edition's city name; -1 when none does.
int indexOfEditionCity(const QList<City>& cities);

}  // namespace SplashRules
