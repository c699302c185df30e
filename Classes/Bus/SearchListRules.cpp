/*
 * Works only from the three counts. Rows and headers both go through listOfSection, so they agree
 * with numberOfSections.
 */
#include "Classes/Bus/SearchListRules.h"

namespace SearchListRules {

int numberOfSections(int matches, int history, int nearby)
{
    // With no items at all there is still one section, but it maps to None, and so it has 0 rows
    // and no header.
    if (matches > 0 || (history == 0 && nearby == 0))
        return 1;
    return (history > 0 ? 1 : 0) + (nearby > 0 ? 1 : 0);
}

List listOfSection(int matches, int history, int nearby, int section)
{
    if (section < 0 || section >= numberOfSections(matches, history, nearby))
        return List::None;
    if (matches > 0)
        return List::Matches;
    // Section 0 is history when history has rows, and nearby otherwise. A section 1 exists only
    // when both have rows, and it is nearby; for example, H=0, N=4 gives a single Nearby section.
    if (section == 0)
        return history > 0 ? List::History : nearby > 0 ? List::Nearby : List::None;
    return nearby > 0 ? List::Nearby : List::None;
}

int numberOfRows(int matches, int history, int nearby, int section)
{
    switch (listOfSection(matches, history, nearby, section)) {
    case List::Matches: return matches;
    case List::History: return history;
    case List::Nearby: return nearby;
    case List::None: break;
    }
    return 0;
}

QString titleForHeader(int matches, int history, int nearby, int section)
{
    switch (listOfSection(matches, history, nearby, section)) {
    case List::History: return QStringLiteral("历史记录");
    case List::Nearby: return QStringLiteral("附近站点");
    default: return QString();
    }
}

}  // namespace SearchListRules
