#pragma once

#include <memory>
#include <optional>

#include "Classes/App/BaseViewController.h"
#include "Classes/App/CallBackDelegate.h"
#include "Classes/Services/WeatherForcastInfo.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class ImageView;
class Label;
class TableView;

// The current city's weather now and its forecast for the next five days, from the public
// weather service by the city's weather code. It loads when told to (callBack), not on showing.
class WeatherViewController : public BaseViewController,
                              public CallBackDelegate,
                              private TableViewDataSource,
                              private TableViewDelegate {
    Q_OBJECT
public:
    WeatherViewController() = default;
    ~WeatherViewController() override;

    unsigned weatherCityCode() const { return _weatherCityCode; }
    // The code of the current city (setUpCurrentCity) in the "allcities" resource.
    unsigned lookUpWeatherCityCode();
    void callBack() override;
    void loadWeather();
    // Nothing on the screen sends these three.
    void refreshWeather() { loadWeather(); }
    // Whether the clock's time of day is before 18:00.
    bool isDay() const;
    // The forecast as five columns (weekday, picture, weather, temperature) in forcastUIView.
    void buildForcastWeatherView(const WeatherForcastInfo& info);

    Label* textViewCity() const { return _textViewCity; }
    Label* textViewTemp() const { return _textViewTemp; }
    Label* textViewWindKind() const { return _textViewWindKind; }
    Label* textViewWindLevel() const { return _textViewWindLevel; }
    Label* textViewHumidity() const { return _textViewHumidity; }
    Label* textViewRefreshTime() const { return _textViewRefreshTime; }
    Label* currentWeatherDesc() const { return _currentWeatherDesc; }
    ImageView* weatherImg() const { return _weatherImg; }
    TableView* forcasTableView() const { return _forcasTableView; }
    View* forcastUIView() const { return _forcastUIView; }
    const std::optional<WeatherForcastInfo>& weatherForcastInfo() const { return _weatherForcastInfo; }

protected:
    void viewDidLoad() override;

private:
    void buildViews();
    void getForcastWeather();
    void didFinishGetRealTimeWeather(const NetworkRequest& request);
    void buildRealTimeWeatherView(const QJsonObject& weatherinfo);
    void didFinishGetForcastWeather(const NetworkRequest& request);
    void netWorkRequestFail(const NetworkRequest& request) override;

    int numberOfRowsInSection(TableView*, int) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 44; }

    unsigned _weatherCityCode = 0;
    std::optional<WeatherForcastInfo> _weatherForcastInfo;
    std::unique_ptr<NetworkUtils> _weatherRequest;
    Label* _textViewCity = nullptr;
    Label* _textViewTemp = nullptr;
    Label* _textViewWindKind = nullptr;
    Label* _textViewWindLevel = nullptr;
    Label* _textViewHumidity = nullptr;
    Label* _textViewRefreshTime = nullptr;
    Label* _currentWeatherDesc = nullptr;
    ImageView* _weatherImg = nullptr;
    TableView* _forcasTableView = nullptr;
    View* _forcastUIView = nullptr;
};
