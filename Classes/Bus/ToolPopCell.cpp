#include "Classes/Bus/ToolPopCell.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

ToolPopCell::ToolPopCell() : TableViewCell(TableViewCellStyle::Default, QStringLiteral("ToolPopCell"))
{
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    imgView = new ImageView(QRectF(12, 9, 18, 18));
    label = new Label(QRectF(38, 0, 58, 36));
    label->setFont(Font::systemFontOfSize(15));
    label->setTextColor(Color::whiteColor());
    label->setBackgroundColor(Color::clearColor());
    contentView()->addSubview(imgView);
    contentView()->addSubview(label);
}
