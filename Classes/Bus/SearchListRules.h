#pragma once

#include <QString>

// How a search screen lays out its three lists: the matches for the typed text (M rows), the
// rider's history (H) and the nearby items (N). Matches, when there are any, fill the one
// section without a header; otherwise history comes first ("历史记录") and nearby after it
// ("附近站点"), each only when it has rows.
namespace SearchListRules {

enum class List { None, Matches, History, Nearby };

int numberOfSections(int matches, int history, int nearby);
// The list a section shows; None for a section that does not exist.
List listOfSection(int matches, int history, int nearby, int section);
int numberOfRows(int matches, int history, int nearby, int section);
QString titleForHeader(int matches, int history, int nearby, int section);

}  // namespace SearchListRules
