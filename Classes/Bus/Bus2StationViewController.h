#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "Classes/Bus/BaseToolViewController.h"
#include "Classes/Bus/LineScreenParts.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Data/Model/EStationFuzzy.h"
#include "Classes/Data/Model/EstationFull.h"
#include "Classes/Widget/CustomiziedAlertForIOS7.h"
#include "Platform/Core/Timer.h"
#include "Platform/UI/ActionSheet.h"

class Bus2StationSubViewController;
class ImageLabel;
class Label;

// The line-at-station screen: one direction of a line seen from the rider's boarding station, a
// header with the direction, times, fare and nearest bus, and below it the station strip with
// its reminders. Refreshes every 5, 15 or 30 s while visible and, through the application
// delegate, every 35 s in the background.
class Bus2StationViewController : public BaseToolViewController, public CustomizedAlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kLineSheetTag = 2;

    static Bus2StationViewController* initWithLid(int lid, int sid, const QString& keyword);
    static Bus2StationViewController* initWithLid(int lid, int sid, int offId, const QString& keyword);
    static Bus2StationViewController* initWithLid(int lid, double lat, double lon);
    static Bus2StationViewController* initWithKeyword(const QString& keyword, double lat, double lon);
    ~Bus2StationViewController() override;

    // ---- requests
    void getDataFromNetWorkWithLid(int lid, int sid);
    void getDataFromNetWorkWithLid(int lid, double lat, double lon);
    void getDataFromNetWorkWithKeyword(const QString& keyword, double lat, double lon);
    void getDataFromNetWork();
    void netWorkFinish(const NetworkRequest& request);
    void showReply(const QJsonObject& reply, const LineLists& lists = {});

    // ---- refresh
    void startTimerMethod();
    void stopTimeMethod();
    Timer* refreshTimer() const { return _refreshTimer; }

    // ---- from the strip
    void callBackToChangeSid(int sid, int offID) override;

    // ---- actions
    void changeDirection();
    void collectBtnAction() override;
    void isCollected() override;
    bool deleteCollected();
    void GoToSettingViewController();
    void showActionSheetWithItems(const QList<LineBase>& items, int currentLineId);
    void actionSheetClickedButtonAtIndex(ActionSheet* sheet, int buttonIndex) override;
    void chooseLine(const EStationFuzzy& fuzzy);
    void CustomizedAlertViewDidSelect(long index) override;
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    // ---- state, for the views and tests
    int lid() const { return _lid; }
    int sid() const { return _sid; }
    int offStaId() const { return _offStaId; }
    QString keyword() const { return _keyword; }
    const EstationFull& estationFull() const { return _estationFull; }
    Bus2StationSubViewController* strip() const { return _currentScrollView; }
    ActionSheet* lineSheet() const { return _lineSheet; }
    CustomiziedAlertForIOS7* lineChooser() const { return _alert; }
    AlertView* failureAlert() const { return _failAlert; }
    QString LastStation() const;
    QString FirstAndLastTime() const;
    QString nextTime() const;
    QString price() const;
    QString nearestBus() const;
    QString currentStationName() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void selfNavigationBackItem() override;
    void titleClick(Button* sender) override;

private:
    Bus2StationViewController();

    QString baseUrl() const;
    void setUpScrollView();
    void fillFromDatabase(const QString& lineId);
    void setUpHeaderView();
    void setTitleWithLineName();
    void updateFromToStation();
    void ChangeNetwork();
    void ChangeDataBase();
    void showClosingDialog(const QString& message, bool failedAnswer);
    void takeBackFailureDialog();

    int _lid = 0;
    int _sid = 0;
    int _offStaId = 0;
    double _lat = 0;
    double _lon = 0;
    QString _keyword;
    EstationFull _estationFull;
    EStationFuzzy _estationFuzzy;
    std::unique_ptr<FMDBCityStaticBusData> _db;
    std::unique_ptr<FMDBUserData> _dbCollect;
    QStringList _fromToStation;
    bool _isClickDirection = false;
    QPointer<Timer> _refreshTimer;
    QPointer<Timer> _registeredTimer;

    LineScreenParts::LineHeaderView* _headView = nullptr;
    ImageLabel* _nextBus = nullptr;
    ImageLabel* _bus = nullptr;
    ImageLabel* _nearestBus = nullptr;
    ImageLabel* _ticket = nullptr;
    QPointer<CustomiziedAlertForIOS7> _alert;
    QPointer<ActionSheet> _lineSheet;
    // The one dialog that closes the screen after a failed or unknown answer, and whether it
    // tells of a failed answer rather than of a line the server does not know.
    QPointer<AlertView> _failAlert;
    bool _failAlertTellsFailedAnswer = false;
    Bus2StationSubViewController* _currentScrollView = nullptr;
};
