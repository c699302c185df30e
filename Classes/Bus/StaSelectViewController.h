#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Bus/LineScreenParts.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Data/Model/EStationFuzzy.h"
#include "Classes/Data/Model/EstationFull.h"
#include "Classes/Data/ReplyValues.h"
#include "Classes/Widget/CustomiziedAlertForIOS7.h"

class Button;
class ImageLabel;
class Label;
class StaSelectSubTableViewController;
class Timer;
class View;

// The line screen: one direction of a line as a table of its stations with the buses standing
// at each and running toward it. Drawn from the city's static data at once, then from each
// real-time answer, refreshed every 5, 15 or 30 s while it is visible (opened by name, the name is
// asked again until a line shows). The rider switches to the opposite direction, keeps the line
// as a favourite and opens the settings from here.
class StaSelectViewController : public BaseTitleClickableViewController, public CustomizedAlertViewDelegate {
    Q_OBJECT
public:
    // The direction switch's look while the question it asked is out.
    static constexpr double kSwitchAskingAlpha = 0.4;

    static StaSelectViewController* initWithLid(int lid, double lat, double lon, const QString& lineName);
    static StaSelectViewController* initWithKeyword(const QString& keyword, double lat, double lon);
    static StaSelectViewController* initWithLid(int lid, int sid, const QString& keyword);
    ~StaSelectViewController() override;

    // ---- requests
    void getDataFromNetWorkWithLid(int lid, double lat, double lon, const QString& lineName);
    void getDataFromNetWorkWithLid(int lid, int sid);
    void getDataFromNetWorkWithKeyword(const QString& keyword, double lat, double lon);
    void netWorkFinish(const NetworkRequest& request);
    void netWorkRequestFail(const NetworkRequest& request) override;
    // What an answer does to the screen, once the reply check has passed.
    void showReply(const QJsonObject& reply, const LineLists& lists = {});

    // ---- refresh
    void refreshTimer();
    void startTimerMethod();
    void stopTimeMethod();
    Timer* currentRefreshTimer() const;

    // ---- actions
    void changeDirection();
    void collectBtnAction();
    void isCollected();
    bool deleteCollected();
    void GoToSettingViewController();
    void chooseLine(const EStationFuzzy& fuzzy);
    void CustomizedAlertViewDidSelect(long index) override;
    void popView();

    // ---- state, for the screen's own views and its tests
    int lid() const { return _lid; }
    int sid() const { return _sid; }
    QString keyword() const { return _keyword; }
    bool collected() const { return _isCollected; }
    const EstationFull& estationFull() const { return _estationFull; }
    const QStringList& fromToStation() const { return _fromToStation; }
    StaSelectSubTableViewController* currentTableView() const { return _currentTableView; }
    CustomiziedAlertForIOS7* lineChooser() const { return _alert; }
    Button* switchButton() const { return _switchBus; }
    QString LastStation() const;
    QString FirstAndLastTime() const;
    QString nextTime() const;
    QString price() const;
    QString nearestBus() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void selfNavigationBackItem() override;

private:
    StaSelectViewController();

    QString baseUrl() const;
    void fillFromDatabase(const QString& lineId);
    void showTitle(const QString& text);
    void setUpHeaderView();
    void updateFromToStation();
    void updataHistoryLineId(const ReplyValues::NamedLine& line);
    void ChangeNetwork();
    void ChangeDataBase();
    void markSwitchAsking(bool asking);

    int _lid = 0;
    int _sid = 0;
    double _lat = 0;
    double _lon = 0;
    QString _keyword;
    QString _lineName;
    EstationFull _estationFull;
    EStationFuzzy _estationFuzzy;
    std::unique_ptr<FMDBCityStaticBusData> _db;
    std::unique_ptr<FMDBUserData> _dbCollect;
    QStringList _fromToStation;
    bool _isCollected = false;
    bool _isNoFirstTimeGetDataFromNetwork = false;
    QPointer<Timer> _refreshTimer;

    LineScreenParts::LineHeaderView* _headView = nullptr;
    ImageLabel* _nextBus = nullptr;
    ImageLabel* _bus = nullptr;
    ImageLabel* _ticket = nullptr;
    Button* _switchBus = nullptr;
    QPointer<CustomiziedAlertForIOS7> _alert;
    StaSelectSubTableViewController* _currentTableView = nullptr;
};
