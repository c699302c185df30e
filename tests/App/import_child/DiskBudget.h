#pragma once

#include <QtGlobal>

// Makes every SQLite file of this process live on a disk with room for `bytes` more bytes in
// all, counted over every file together as a full disk counts them. Call before any file is
// opened; false when it could not be put in place.
bool installDiskWithRoomFor(qint64 bytes);
