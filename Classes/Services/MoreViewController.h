#pragma once

#include <QPointer>
#include <memory>

#include "Classes/App/CallBackDelegate.h"
#include "Classes/App/SideInset.h"
#include "Classes/Services/MoreMenuBase.h"
#include "Platform/Core/DelegatePointer.h"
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
    ~MoreViewController() override;
    // The menu of a drawer whose screens it replaces; `parent` is the drawer's holder.
    static MoreViewController* initParentWithViewController(ViewController* parent);

    unsigned navIndex() const { return _navIndex; }
    TableView* tableView() const { return _tableView; }
    ViewController* parentVctrl() const { return _parentVctrl; }
    // Whether the table's side inset is still followed.
    bool isObservingSideInset() const { return _sideInsetObservation && _sideInsetObservation->isObserving(); }

    // Told of the menu's doings by whoever set it; cleared when the menu goes.
    DelegatePointer<CallBackDelegate> delegate;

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
    void gotoDataSource();
    void gotoProtocol();

    // Memory is short: the side inset is no longer followed.
    void didReceiveMemoryWarning();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void setUpTableView();
    void endSideInsetObservation();

    // Would show the screen as the drawer's centre; without a drawer the screen is let go.
    void popViewController(ViewController* screen);

    QPointer<TableView> _tableView;
    unsigned _navIndex = 0;
    QPointer<ViewController> _parentVctrl;
    std::unique_ptr<SideInset::Observation> _sideInsetObservation;
};
