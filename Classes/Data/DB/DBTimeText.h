#pragma once

#include <QString>

// The moment a row is saved, as the TIME columns keep it: "yyyy/MM/dd HH:mm:ss" in local time.
// Calendar years, so that the texts sort by time also across New Year.
namespace DBTimeText {

QString currentTimeText();

}  // namespace DBTimeText
