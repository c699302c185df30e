/*
 * Builds one forecast row on a light grey background with selection highlighting turned off. The
 * weekday label, icon, weather text and right-aligned temperature sit side by side in fixed frames
 * that end at 250 points. The three labels share a 14-point system font and dark grey text, and
 * the weather controller fills them for each row.
 */
#include "Classes/Services/WeatherTableViewCell.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

WeatherTableViewCell::WeatherTableViewCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::white(241.0 / 255.0));
    _labelWeekDay = new Label(QRectF(0, 0, 56, 44));
    _iconWeather = new ImageView(QRectF(58, 8, 28, 28));
    _labelWeatherInfo = new Label(QRectF(92, 0, 70, 44));
    _labelTemp = new Label(QRectF(162, 0, 88, 44));  // clear of the screen edge
    _labelTemp->setTextAlignment(TextAlignment::Right);
    for (Label* label : {_labelWeekDay, _labelWeatherInfo, _labelTemp}) {
        label->setFont(Font::systemFontOfSize(14));
        label->setTextColor(Color::white(0.25));
        contentView()->addSubview(label);
    }
    contentView()->addSubview(_iconWeather);
}
