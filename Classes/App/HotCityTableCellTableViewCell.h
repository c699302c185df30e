#pragma once

#include <QList>

#include "Classes/Data/Model/City.h"
#include "Platform/Core/DelegatePointer.h"
#include "Platform/UI/TableViewCell.h"

class Button;

// Told which hot-city button was tapped (its index in the row).
class HotCityButtonDelegate {
public:
    virtual ~HotCityButtonDelegate() = default;
    virtual void onBtnClickWithIndex(int index) = 0;
};

// The city chooser's row of hot-city buttons: up to six, three a row, outlined in the app's blue.
class HotCityTableCellTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit HotCityTableCellTableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                                           const QString& reuseIdentifier = QStringLiteral("cell2"));

    void setContentWithArray(const QList<City>& cities);
    void onBtnClick(Button* button);
    QList<Button*> buttons() const;

    DelegatePointer<HotCityButtonDelegate> delegate;
};
