#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Data/Model/CustomPoi.h"
#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/ActionSheetDelegate.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "Platform/UI/CollectionViewDelegate.h"

class Button;
class GestureRecognizer;

// The hub-point grid: the city's hub points from the server, the rider's own places and the
// "add" tile. A tap on a hub point offers its stations, a tap on an own place searches journeys
// from the nearby station to it; own places are renamed with their edit button and deleted by a
// long press.
class POIsearchViewController : public BaseTitleClickableViewController,
                                public CollectionViewDataSource,
                                public CollectionViewDelegate,
                                public ActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr double kTileSize = 144;
    static constexpr double kLineSpacing = 10;
    static constexpr const char* kCellId = "cellId";
    // The delete question's alert; no tag the base screen acts on.
    static constexpr int kDeleteAlertTag = 4701;

    explicit POIsearchViewController(const QString& nearbyStationName);
    static POIsearchViewController* initWithNearbyStationName(const QString& name)
    {
        return new POIsearchViewController(name);
    }

    const QList<CustomPoi>& tiles() const { return _collectionDataSourceArray; }
    CollectionView* collectionView() const { return _collectionView; }
    QStringList resultArrays() const { return _resultArrays; }
    ActionSheet* actionSheet() const { return _actionSheet; }

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;
    void actionSheetClickedButtonAtIndex(ActionSheet* actionSheet, int buttonIndex) override;

    void onEditBtnClick(Button* sender);
    void longPressHandle(GestureRecognizer* recognizer);
    void showActionSheetWithResults(const QStringList& results);
    void gotoSearchResultViewController(const QString& station);
    void callBackWithCustomPoi(const CustomPoi& poi);

protected:
    void viewDidLoad() override;
    // The city's hub points from the server (kept by the application delegate).
    virtual QList<CustomPoi> serverHubPoints() const;

private:
    void initData();
    void initCollectionView();
    void push(ViewController* screen);

    QString _nearbyStationName;
    QList<CustomPoi> _collectionDataSourceArray;
    QPointer<CollectionView> _collectionView;
    QStringList _resultArrays;
    QPointer<ActionSheet> _actionSheet;
    QString _placeToDelete;  // the own place the delete alert asks about
};
