#pragma once

#include <QPointer>

#include "Classes/App/CallBackDelegate.h"
#include "Classes/Services/MoreMenuBase.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

// The side menu meant for a side drawer: ten entries on a dark table. The app has no drawer, so
// the entries that would replace the drawer's centre screen show nothing; city choice and help
// are presented, share and the version check act from here.
class MoreViewController : public MoreMenuBase,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public CallBackDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 49;
    static constexpr double kHeaderHeight = 44;

    MoreViewController() = default;

    unsigned navIndex() const { return _navIndex; }
    TableView* tableView() const { return _tableView; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(TableView*, int) override { return kHeaderHeight; }
    View* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void gotoHomeView();
    void gotoCityChoose();
    void gotoNoticeViewController();
    void gotoCollectionVctrl();
    void gotoFeedBackBtnVctrl();
    void shareBtnAction();
    void gotoSettingVctrl();
    void gotoAboutUsVctrl();
    void gotoHelp();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    // Would show the screen as the drawer's centre; without a drawer the screen is let go.
    void popViewController(ViewController* screen);

    QPointer<TableView> _tableView;
    unsigned _navIndex = 0;
};
