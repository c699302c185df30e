/*
 * Shows the current city's weather. viewDidLoad makes this controller the app delegate's weather
 * callback and builds the labels and the forecast table, and only a later callBack looks up the
 * city code and starts loading. The real-time reply fills the top labels and then triggers the
 * forecast request on the same NetworkUtils object; the forecast reply sets the picture, the
 * description and the table rows. A reply with an error status or a body that is not JSON ends the
 * chain at that step, so what is on screen stays as it was.
 */
#include "Classes/Services/WeatherViewController.h"

#include "Classes/App/CommonUtils.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/Json.h"
#include "Classes/Services/WeatherRules.h"
#include "Classes/Services/WeatherTableViewCell.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/Config.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

namespace {

// Used both to register and to dequeue the forecast cell, so the two lookups always use the same
// identifier.
const QString kCellId = QStringLiteral("WeatherTableViewCell");
// Passed to both the real-time and the forecast request.
constexpr double kTimeOut = 10.0;

// Reads one key of a reply object as text through Json::text.
QString textOf(const QJsonObject& o, const char* key)
{
    return Json::text(o.value(QLatin1StringView(key)));
}

Label* makeLabel(const QRectF& frame, double size, const Color& color)
{
    auto* label = new Label(frame);
    label->setFont(Font::systemFontOfSize(size));
    label->setTextColor(color);
    return label;
}

}  // namespace

// Clears the app delegate's weather callback only while it still points at this controller, so a
// registration made later by another screen stays in place.
WeatherViewController::~WeatherViewController()
{
    kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    if (app && app->loadWeatherCallbackDelegate.get() == this)
        app->loadWeatherCallbackDelegate = nullptr;
}

void WeatherViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // This lets the app delegate reach callBack; this screen starts no request by itself.
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate())
        app->loadWeatherCallbackDelegate = this;
    setTitle(AppResources::localizedString(QStringLiteral("Weather")));
    buildViews();
    // A screen of 640 by 1136 pixels (points times scale) gets a 220-point-high forecast table;
    // every other size gets 160.
    const bool tall = Screen::bounds().height() * Screen::scale() == 1136 && Screen::bounds().width() * Screen::scale() == 640;
    _forcasTableView = new TableView(QRectF(60, 280, 260, tall ? 220 : 160), TableViewStyle::Plain);
    _forcasTableView->registerClassForCellReuseIdentifier<WeatherTableViewCell>(kCellId);
    _forcasTableView->setDataSource(this);
    _forcasTableView->setDelegate(this);
    CommonUtils::setExtraCellLineHidden(_forcasTableView);
    _forcasTableView->setBackgroundColor(Color::white(241.0 / 255.0));
    _forcasTableView->setSeparatorColor(Color::clearColor());
    view()->addSubview(_forcasTableView);
}

// Creates the current-weather labels and the picture in fixed frames; their texts stay empty until
// the first real-time reply arrives.
void WeatherViewController::buildViews()
{
    const Color dark = Color::white(0.2);
    const Color grey = Color::white(0.5);
    _textViewCity = makeLabel(QRectF(15, 14, 290, 24), 16, dark);
    _weatherImg = new ImageView(QRectF(20, 52, 90, 90));
    _textViewTemp = makeLabel(QRectF(130, 50, 170, 60), 46, dark);
    _currentWeatherDesc = makeLabel(QRectF(130, 112, 170, 26), 18, dark);
    _textViewWindKind = makeLabel(QRectF(20, 160, 90, 22), 14, grey);
    _textViewWindLevel = makeLabel(QRectF(110, 160, 80, 22), 14, grey);
    _textViewHumidity = makeLabel(QRectF(190, 160, 115, 22), 14, grey);
    _textViewRefreshTime = makeLabel(QRectF(20, 190, 285, 20), 12, grey);
    // Room for the forecast in columns, which nothing builds: it stays empty and clear.
    _forcastUIView = new View(QRectF(10, 212, 300, 64));
    _forcastUIView->setBackgroundColor(Color::clearColor());
    for (View* v :
         std::initializer_list<View*>{_textViewCity, _weatherImg, _textViewTemp, _currentWeatherDesc, _textViewWindKind,
                                      _textViewWindLevel, _textViewHumidity, _textViewRefreshTime, _forcastUIView})
        view()->addSubview(v);
}

bool WeatherViewController::isDay() const
{
    return WeatherRules::isDay(CommonUtils::currentTimeHMS());
}

void WeatherViewController::buildForcastWeatherView(const WeatherForcastInfo& info)
{
    // Copies the current columns into a local list before removing them; deleteLater frees each
    // one once control returns to the event loop.
    const QList<View*> old = _forcastUIView->subviews();
    for (View* column : old) {
        column->removeFromSuperview();
        column->deleteLater();
    }
    constexpr int kColumns = 5;
    // In the 300-point-wide area, each column is 60 points wide and column i starts at i * 60.
    const double width = _forcastUIView->width() / kColumns;
    const Color dark = Color::white(0.2);
    for (int i = 0; i < kColumns; ++i) {
        auto* column = new View(QRectF(i * width, 0, width, _forcastUIView->height()));
        // Tags run 1..5 for columns 0..4.
        column->setTag(i + 1);
        auto* day = makeLabel(QRectF(0, 0, width, 14), 11, dark);
        // Column 0 shows the day after today, like row 0 of the table.
        day->setText(WeatherRules::forecastDayText(CommonUtils::currentWeekDay(), i));
        // The icon is centred: (60 - 20) / 2 = 20 points from the column's left edge.
        auto* icon = new ImageView(QRectF((width - 20) / 2, 15, 20, 20));
        // QList::value gives an empty string past the end of a short list, so a missing entry
        // leads to a blank icon.
        const QString image = WeatherRules::weatherImageName(info.image.value(i));
        icon->setImage(image.isEmpty() ? Image() : Image::named(image));
        auto* weather = makeLabel(QRectF(0, 36, width, 14), 11, dark);
        weather->setText(info.weather.value(i));
        auto* temp = makeLabel(QRectF(0, 50, width, 14), 10, dark);
        temp->setText(info.temp.value(i));
        for (Label* label : {day, weather, temp})
            label->setTextAlignment(TextAlignment::Center);
        for (View* v : std::initializer_list<View*>{day, icon, weather, temp})
            column->addSubview(v);
        _forcastUIView->addSubview(column);
    }
}

// Refreshes the current city first. With no city known the result is 0; otherwise the city's name,
// then its code, is matched against the bundled city list.
unsigned WeatherViewController::lookUpWeatherCityCode()
{
    setUpCurrentCity();
    if (!_currentAreaDetail)
        return 0;
    return WeatherRules::weatherCityCode(WeatherRules::loadAllCities(), _currentAreaDetail->name,
                                         _currentAreaDetail->code);
}

void WeatherViewController::callBack()
{
    // The code is looked up again on every callBack, so a change of city is picked up before
    // loading.
    _weatherCityCode = lookUpWeatherCityCode();
    loadWeather();
}

void WeatherViewController::loadWeather()
{
    const QString url = WeatherRules::realTimeUrl(Config::shared().value(Config::kWeatherUrl), _weatherCityCode);
    // Each load creates a new NetworkUtils in place of the previous one; the forecast request then
    // reuses this object.
    _weatherRequest = std::make_unique<NetworkUtils>();
    _weatherRequest->requestWithUrl(QUrl(url), NetworkUtils::action(this, &WeatherViewController::didFinishGetRealTimeWeather),
                                    NetworkUtils::action(this, &WeatherViewController::netWorkRequestFail), this, nullptr,
                                    QString(), kTimeOut, true);
}

void WeatherViewController::getForcastWeather()
{
    // With no request object, loadWeather has never run, so there is no real-time load for the
    // forecast to follow.
    if (!_weatherRequest)
        return;
    const QString url = WeatherRules::forecastUrl(Config::shared().value(Config::kWeatherMobileUrl), _weatherCityCode);
    _weatherRequest->requestWithUrl(QUrl(url), NetworkUtils::action(this, &WeatherViewController::didFinishGetForcastWeather),
                                    NetworkUtils::action(this, &WeatherViewController::netWorkRequestFail), this, nullptr,
                                    QString(), kTimeOut, true);
}

void WeatherViewController::didFinishGetRealTimeWeather(const NetworkRequest& request)
{
    // A status of 400 or above is treated the same as an unparseable body: no object.
    const std::optional<QJsonObject> reply = request.statusCode < 400 ? Json::parseObject(request.responseData) : std::nullopt;
    // On failure the forecast is not requested either, so the labels and the table keep their last
    // contents.
    if (!reply)
        return;
    buildRealTimeWeatherView(Json::object(*reply, QLatin1StringView("weatherinfo")));
    // Chains the forecast request onto a successful real-time reply.
    getForcastWeather();
}

void WeatherViewController::buildRealTimeWeatherView(const QJsonObject& weatherinfo)
{
    // The city line joins the city, the month-day text and today's weekday text, with two spaces
    // between each.
    _textViewCity->setText(QStringLiteral("%1  %2  %3")
                               .arg(textOf(weatherinfo, "city"), CommonUtils::currentDateMD(),
                                    WeatherRules::todayText(CommonUtils::currentWeekDay())));
    _textViewHumidity->setText(QStringLiteral("湿度:%1").arg(textOf(weatherinfo, "SD")));
    _textViewTemp->setText(QStringLiteral("%1℃").arg(textOf(weatherinfo, "temp")));
    _textViewWindKind->setText(textOf(weatherinfo, "WD"));
    _textViewWindLevel->setText(textOf(weatherinfo, "WS"));
    // Stamps the refresh time with the clock's time when the reply is handled.
    _textViewRefreshTime->setText(QStringLiteral("%1:%2").arg(QStringLiteral("刷新于"), CommonUtils::currentTimeHMS()));
}

void WeatherViewController::didFinishGetForcastWeather(const NetworkRequest& request)
{
    const std::optional<QJsonObject> reply = request.statusCode < 400 ? Json::parseObject(request.responseData) : std::nullopt;
    // Unlike the real-time handler, this one also requires weatherinfo to be an object before it
    // reads anything.
    if (!reply || !reply->value(QLatin1StringView("weatherinfo")).isObject())
        return;
    const QJsonObject weatherinfo = Json::object(*reply, QLatin1StringView("weatherinfo"));
    // An image name that fails the name rule leaves the main picture blank.
    const QString image = WeatherRules::weatherImageName(textOf(weatherinfo, "img_single"));
    _weatherImg->setImage(image.isEmpty() ? Image() : Image::named(image));
    // Stored before reloadData, so the row count and the cells read this forecast.
    _weatherForcastInfo = WeatherForcastInfo::initWithDictionary(weatherinfo);
    _currentWeatherDesc->setText(textOf(weatherinfo, "img_title_single"));
    _forcasTableView->reloadData();
}

void WeatherViewController::netWorkRequestFail(const NetworkRequest& request)
{
    // The labels keep what they show.
    BaseViewController::netWorkRequestFail(request);
}

int WeatherViewController::numberOfRowsInSection(TableView*, int)
{
    // Rows follow the forecast's weather list; before the first forecast reply there are 0 rows,
    // so no cell is requested.
    return _weatherForcastInfo ? int(_weatherForcastInfo->weather.size()) : 0;
}

TableViewCell* WeatherViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<WeatherTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(kCellId));
    const int row = indexPath.row;
    cell->labelWeekDay()->setText(WeatherRules::forecastDayText(CommonUtils::currentWeekDay(), row));
    // Rows exist only while _weatherForcastInfo is set, which is why it is read here without a
    // check; value(row) gives empty text when a list is shorter than weather.
    cell->labelWeatherInfo()->setText(_weatherForcastInfo->weather.value(row));
    cell->labelTemp()->setText(_weatherForcastInfo->temp.value(row));
    const QString image = WeatherRules::weatherImageName(_weatherForcastInfo->image.value(row));
    cell->IconWeather()->setImage(image.isEmpty() ? Image() : Image::named(image));
    return cell;
}
