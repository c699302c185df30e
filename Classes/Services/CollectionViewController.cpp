/*
 * Builds the favourites screen: a CustomTabBar child holding three pages made by ScreenMakers,
 * plus an Edit/Finish bar button. editAction and finishAction both go through
 * setTableViewCellEdit, which passes the request on to the selected page only if that page is an
 * EditableList. The tab bar reports tab changes to callBackWithKeyWord, which ends editing.
 */
#include "Classes/Services/CollectionViewController.h"

#include "Classes/App/BarButtonKind.h"
#include "Classes/App/EditableList.h"
#include "Classes/App/ScreenMakers.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarItem.h"

void CollectionViewController::viewDidLoad()
{
    BaseMoreViewController::viewDidLoad();
    setTitle(QStringLiteral("收藏夹"));
    setUpBarButtonWithType(BarButtonKindEdit, &CollectionViewController::editAction);
    _tabBarController = new CustomTabBar();
    _tabBarController->view()->setFrame(QRectF(0, 0, view()->width(), view()->height() + 49));
    // The bar takes the buttons' height before the pages come: the first page places its list
    // below the bar as it loads.
    _tabBarController->tabBar()->setFrame(QRectF(0, 0, _tabBarController->tabBar()->width(), 40));
    // The order of these entries is the order of the tabs.
    const struct {
        ScreenMakers::Screen screen;
        const char* title;
    } tabs[] = {
        {ScreenMakers::Screen::FavouritePlaces, "常用地点"},
        {ScreenMakers::Screen::FavouriteJourneys, "站➛站"},
        {ScreenMakers::Screen::FavouriteLines, "线路"},
    };
    QList<ViewController*> screens;
    for (const auto& tab : tabs) {
        ViewController* screen = ScreenMakers::make(tab.screen);
        if (!screen)
            screen = new ViewController();  // a page of another part not in this build: an empty page
        screen->setTitle(QString::fromUtf8(tab.title));
        screens.append(screen);
    }
    _tabBarController->setViewControllers(screens);
    _tabBarController->callBackDelegate = this;
    _tabBarController->customTabBar();
    addChildViewController(_tabBarController);
    view()->addSubview(_tabBarController->view());
}

void CollectionViewController::editAction()
{
    // When the shown page cannot enter editing, an alert says nothing is saved yet, and the button
    // stays Edit.
    if (!setTableViewCellEdit(true)) {
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("尚未收藏"));
        return;
    }
    _editing = true;
    setUpBarButtonWithType(BarButtonKindFinish, &CollectionViewController::finishAction);
}

void CollectionViewController::finishAction()
{
    // The page's answer is ignored here; the button goes back to Edit whatever the page says.
    setTableViewCellEdit(false);
    _editing = false;
    setUpBarButtonWithType(BarButtonKindEdit, &CollectionViewController::editAction);
}

void CollectionViewController::callBackWithKeyWord(const QString&)
{
    finishAction();
}

bool CollectionViewController::setTableViewCellEdit(bool edit)
{
    // No tab bar, or no selected tab (an index below 0), means there is nothing to edit.
    if (!_tabBarController || _tabBarController->currentSelectedIndex() < 0)
        return false;
    // Pages that are not EditableList, including the empty fallback page, answer false.
    auto* page = dynamic_cast<EditableList*>(_tabBarController->selectedViewController());
    return page && page->setEditTableViewCell(edit);
}
