#pragma once

#include "Classes/Data/Model/AreaDetail.h"

// What a launch does with local files that were damaged since the last run (a file cut short,
// overwritten, its tables gone): each is set aside with the time in its name and made anew,
// and what can be fetched again is fetched again on this launch. Any thread; the launch runs
// these before anything of it opens the files.
namespace LocalFilesRepair {

// Whether the documents folder and the app's files in it can be written. When they cannot,
// nothing may be set aside or made anew: their content is still whole.
bool canWriteData();

// The shared local database and the user database. A damaged one is set aside; the launch then
// goes on as without it (the city list and the city are asked for again, favourites and
// histories start empty).
void setAsideDamagedSharedFiles();

// The current city's files. When its static database is missing, damaged or holds no line, the
// city's static data is absent: a damaged file is set aside and the stored checksum cleared, so
// that this launch's handshake downloads and imports it again. true when it was absent.
bool readyCityFiles(const AreaDetail& city);

}  // namespace LocalFilesRepair
