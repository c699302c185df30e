#pragma once

#include <QPointer>

#include "Classes/Data/Model/_OffStationTestModel.h"
#include "Classes/Widget/BaseCell.h"
#include "Platform/UI/Label.h"


// One row of the off-station test log (110 points high): line, city, off-station, the two
// positions, their distance and the verdict.
class _TestOffCell : public BaseCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 110;

    explicit _TestOffCell(TableViewCellStyle style = TableViewCellStyle::Default, const QString& reuseIdentifier = QString());
    void setRecord(const _OffStationTestModel& record);

    // "准确" for a right reminder, "坑爹" for a wrong one.
    static QString verdictText(bool isCorrect);

    QPointer<Label> lineName, cityName, offStationName, offStationPos, locatePos, posDis, isCorrect;
};
