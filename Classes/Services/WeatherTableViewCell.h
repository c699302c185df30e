/*
 * Declares the forecast row cell: its four subviews are built once in the constructor and exposed
 * through getters, so the table's data source can fill them for each row.
 */
#pragma once

#include "Platform/UI/TableViewCell.h"

class ImageView;
class Label;

// One forecast day: weekday, weather picture, weather text and temperatures in a row.
class WeatherTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    // The default identifier is the same text as kCellId in the weather controller, which
    // registers and dequeues this class under it.
    explicit WeatherTableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                                  const QString& reuseIdentifier = QStringLiteral("WeatherTableViewCell"));

    Label* labelWeekDay() const { return _labelWeekDay; }
    ImageView* IconWeather() const { return _iconWeather; }
    Label* labelWeatherInfo() const { return _labelWeatherInfo; }
    Label* labelTemp() const { return _labelTemp; }

private:
    Label* _labelWeekDay = nullptr;
    ImageView* _iconWeather = nullptr;
    Label* _labelWeatherInfo = nullptr;
    Label* _labelTemp = nullptr;
};
