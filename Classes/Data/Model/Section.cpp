/*
 * Reads the lines of one transfer leg from the plan's array.
 */
#include "Classes/Data/Model/Section.h"

#include "Classes/Data/Json.h"

Section Section::initWithSetionDictionary(const QJsonArray& legs)
{
    Section section;
    section.lineInSection = Json::records<LineIntervalStatusFull>(legs);
    return section;
}
