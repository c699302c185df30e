#include <QPointer>

#include "Classes/App/BackToLocCity.h"
#include "Classes/App/BusSettings.h"
#include "Classes/App/CommonUtils.h"
#include "Classes/App/LocationRules.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DataContext.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/Clock.h"
#include "Platform/Media/SystemSounds.h"

// The position, the located city and the get-off reminder.

namespace {
constexpr int kOffStationAlertTag = 101;

qint64 locatedCityClockMs()
{
    return Clock::shared().now().toMSecsSinceEpoch();
}
}  // namespace

void kavriAppDelegate::didUpdateUserLocation(const UserLocation& location)
{
    _userLocation = location;
    setLat(location.latitude());
    setLon(location.longitude());
    if (_lat == 0.0 && _lon == 0.0) {
        useCityCentreForMissingFix();
        return;
    }
    locationChanged();
    if (_currentLocationCity.isEmpty() && _locatedCityAsking.asks(_lat, _lon, locatedCityClockMs()))
        geoCityName();
    OffNotify();
}

void kavriAppDelegate::viewDidGetLocatingUser(double lat, double lon)
{
    setLat(lat);
    setLon(lon);
    if (_lat == 0.0 && _lon == 0.0) {
        useCityCentreForMissingFix();
        return;
    }
    locationChanged();
    OffNotify();
}

void kavriAppDelegate::useCityCentreForMissingFix()
{
    // Screens then work from the city centre; the stored centre counts as a position.
    const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
    if (!city)
        return;
    const auto centre = LocationRules::cityCentre(*city);
    if (!centre)
        return;
    setLon(centre->second);
    setLat(centre->first);
    locationChanged();
}

void kavriAppDelegate::locationChanged()
{
    if (CallBackDelegate* listener = locationUpdateCallbackDelegate.get())
        listener->callBackLocation();
}

double kavriAppDelegate::lat() const
{
    return LocationRules::readCoordinate(_lat);
}

double kavriAppDelegate::lon() const
{
    return LocationRules::readCoordinate(_lon);
}

void kavriAppDelegate::setLat(double lat)
{
    _lat = lat;
    DataContext::setCurrentLat(lat);
}

void kavriAppDelegate::setLon(double lon)
{
    _lon = lon;
    DataContext::setCurrentLon(lon);
}

bool kavriAppDelegate::isGetLoc() const
{
    return GeoCoordinate::hasFix(lat(), lon());
}

void kavriAppDelegate::geoCityName()
{
    _locatedCityAsking.asked(lat(), lon(), locatedCityClockMs());
    // The previous request, if one is still out, is dropped with its object.
    _backToLocCity = std::make_unique<BackToLocCity>();
    QPointer<kavriAppDelegate> guard(this);
    _backToLocCity->setErrorHandler([guard] {
        if (guard)
            guard->_locatedCityAsking.notStarted();
    });
    _backToLocCity->setCallbackBlock([guard](const ReverseGeoCodeResult& result, int errorCode) {
        if (guard)
            guard->didGeocodeLocatedCity(result, errorCode);
    });
    _backToLocCity->onClickReverseGeocode(GeoCoordinateMake(lat(), lon()));
}

void kavriAppDelegate::didGeocodeLocatedCity(const ReverseGeoCodeResult& result, int errorCode)
{
    // The request object stays until the next geocoding replaces it: this runs inside its call.
    using Answer = LocatedCityAsking::Answer;
    QString name;
    Answer answer = Answer::Error;
    if (errorCode == MapSearchNoError) {
        const QStringList cities = cityListNames();
        name = LocationRules::matchLocatedCity(result.addressDetail.district, cities).value_or(QString());
        if (name.isNull())
            name = LocationRules::matchLocatedCity(result.addressDetail.city, cities).value_or(QString());
        if (!name.isEmpty())
            answer = Answer::City;
        else
            answer = cities.isEmpty() ? Answer::NoCityListYet : Answer::NoCityOfTheList;
    }
    // An answer after its question was given up is no longer awaited, unless it found the city.
    if (!_locatedCityAsking.answered(answer, locatedCityClockMs()))
        return;
    // An error answers without a result, and a place matched against no list is not known to lie
    // outside every city: the city stays unknown and is asked again later, the rider not told.
    if (answer == Answer::Error || answer == Answer::NoCityListYet)
        return;
    _currentLocationCity = name;
    if (CallBackDelegate* listener = locationUpdateCallbackDelegate.get())
        listener->callBackWithGeoCityName(name);
}

QString kavriAppDelegate::setLocationCityName(const QString& name) const
{
    if (name.isEmpty())
        return QString();
    return LocationRules::matchLocatedCity(name, cityListNames()).value_or(QString());
}

QStringList kavriAppDelegate::cityListNames()
{
    QStringList names;
    for (const City& city : CityDBManager(QString::fromLatin1(CityDBManager::kTableName)).getAllRecord())
        names.append(city.name);
    return names;
}

void kavriAppDelegate::cityListStored()
{
    _locatedCityAsking.cityListStored();
    // On a first launch the rider's first fix usually comes before the handshake's reply. The
    // last fix is asked about now rather than at the next one, which a location service may send
    // only once the rider moves.
    const bool hasFix = _userLocation.latitude() != 0.0 || _userLocation.longitude() != 0.0;
    if (hasFix && _currentLocationCity.isEmpty() && _locatedCityAsking.asks(_lat, _lon, locatedCityClockMs()))
        geoCityName();
}

bool kavriAppDelegate::isSameCity() const
{
    return LocationRules::isSameCity(_currentLocationCity, _currenSelectedCityName);
}

void kavriAppDelegate::notifyWithoffId(int offId, float offLat, float offLon, const QString& offStaName)
{
    _offID = offId;
    if (!LocationRules::isReminderArmed(offId)) {
        // Disarming leaves nothing behind that would keep the app busy in the background.
        _offid = 0;
        _offLat = 0;
        _offLon = 0;
        _offStaName.clear();
        return;
    }
    _offid = offId;
    _offLat = offLat;
    _offLon = offLon;
    _offStaName = offStaName;
}

bool kavriAppDelegate::isOffStationArmed() const
{
    return LocationRules::isReminderArmed(_offid);
}

int kavriAppDelegate::getSettingDis() const
{
    return BusSettings::getSettingDis();
}

void kavriAppDelegate::OffNotify()
{
    if (!LocationRules::isReminderArmed(_offid) || _offLat == 0 || _offLon == 0)
        return;
    const double metres = CommonUtils::getDisFromLat1(lat(), lon(), double(_offLat), double(_offLon));
    if (!LocationRules::reminderReached(metres, getSettingDis()))
        return;
    if (CallBackDelegate* listener = delegate.get())
        listener->callBackWithKeyWord(QStringLiteral("location"));
    notify();
}

void kavriAppDelegate::notify()
{
    // Without a name there is nothing to tell the rider: the reminder waits, armed.
    if (_offStaName.isEmpty())
        return;
    SystemSounds::shared().playSystemSound(SystemSounds::kSystemSoundVibrate);
    DialogUtils::createDialogWithDelegate(nullptr, QStringLiteral("到站提醒"),
                                          LocationRules::reminderAlertMessage(_offStaName), QStringLiteral("好的"),
                                          kOffStationAlertTag);
    CommonUtils::notifyBackgroundWithMessage(LocationRules::reminderNotificationText());
    _offLon = 0;
    _offLat = 0;
    _offid = 0;
    _offStaName.clear();
    // A line-at-station screen opened later reads its get-off station here: a reminder that fired
    // while no strip was listening (its screen closed) must not come back circled.
    _offID = 0;
    _needBackgroundExec = false;
}
