#pragma once

#include <QPointer>

#include "Classes/App/BaseMoreViewController.h"
#include "Classes/App/CallBackDelegate.h"
#include "Classes/App/CustomTabBar.h"

// The favourites container: favourite places, journeys and lines under the app's tab buttons,
// with an edit button that puts the shown page into deleting mode.
class CollectionViewController : public BaseMoreViewController, public CallBackDelegate {
    Q_OBJECT
public:
    CollectionViewController() = default;

    CustomTabBar* tabBarController() const { return _tabBarController; }

    void editAction();
    void finishAction();
    // Editing on or off for the shown page; false when there is none or it has nothing to edit.
    bool setTableViewCellEdit(bool edit);
    // The tab bar changed tabs: editing ends.
    void callBackWithKeyWord(const QString& keyWord) override;

    bool isEditing() const { return _editing; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool) override {}

private:
    QPointer<CustomTabBar> _tabBarController;
    bool _editing = false;
};
