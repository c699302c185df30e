#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/App/CallBackDelegate.h"
#include "Classes/Data/Model/City.h"
#include "Classes/Data/NetworkUtils.h"
#include "Platform/Core/DelegatePointer.h"

// Choosing the city the app serves: fetches the chosen city's record ("SingleArea.ashx") and
// makes it the current city, with its static bus data, start-screen pictures, data sources and
// place categories; the refresh fetches the whole city list ("AreaList.ashx").
//
// The splash of a first launch makes it hidden (initWithIsFirstRun) to load the edition's city
// and never shows it. The visible list of cities comes with the screens that open it.
class CityChooseViewController : public BaseTitleClickableViewController, public CallBackDelegate {
    Q_OBJECT
public:
    static CityChooseViewController* initWithIsFirstRun(bool isFirstRun);

    void getSingleCityWithCityCode(const QString& cityCode);
    void refreshCityChooseAction();
    // The chooser's one GET: a new one cancels the one pending.
    void loadDataWithUrlStr(const QUrl& url, void (CityChooseViewController::*finishAction)(const NetworkRequest&),
                            void (CityChooseViewController::*failAtion)(const NetworkRequest&));

    void didFinishAllArea(const NetworkRequest& request);
    void didFailAllArea(const NetworkRequest& request);
    void didFinishSingleArea(const NetworkRequest& request);
    void didFailSingleArea(const NetworkRequest& request);

    void vctrlBack() override;

    void callBackWithGeoCityName(const QString& cityName) override;
    void callBackLocation() override {}

    bool isFirstRun() const { return _isFirstRun; }
    // A city-list or city request is under way (a new one would cancel it).
    bool isRequestPending() const;
    // Every row of the city list, in the chooser's order.
    QList<City> cities() const { return _cities; }
    QString currentLocCityCode() const { return _currentLocCityCode; }

    // Called once a chosen city's record is stored.
    std::function<void()> selectedCityCallback;
    // Set by the screen that shows the chooser; the chooser never calls it.
    DelegatePointer<CallBackDelegate> callBackDelegate;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    explicit CityChooseViewController(bool isFirstRun);

    void setUpData();
    void updataLocationCity();

    bool _isFirstRun = false;
    QList<City> _cities;
    QString _currentLocCityCode;
};
