/*
 * Shows the stored notices in a table with one extra footer row whenever any exist, and asks the
 * server for more. setUpData reads every record from TLNoticeDBManager into _noticeArray. A
 * pull-down or the footer calls reloadTableViewDataSourceWithType with "new" or "next", which
 * sends a signed URL keyed by the newest shown id and remembers the type in _pendingType.
 * didFinishGetNotice keeps only the reply's notices, lets NoticeRules::planReply choose between
 * replacing and saving and whether to alert, writes the database, then runs setUpData again, so
 * the table always mirrors the database rather than the reply.
 */
#include "Classes/Services/NoticeViewController.h"

#include "Classes/App/CommonUtils.h"
#include "Classes/App/ServerAddress.h"
#include "Classes/Data/DB/TLNoticeDBManager.h"
#include "Classes/Data/Json.h"
#include "Classes/Services/NoticeDetailViewController.h"
#include "Classes/Services/NoticeRules.h"
#include "Classes/Services/ServiceRequests.h"
#include "Classes/Widget/BaseCell.h"
#include "Classes/Widget/CommCell.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/Dispatch.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LoadMoreView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/RefreshControl.h"
#include "Platform/UI/TableView.h"

#include <QJsonArray>

namespace {

const QString kCommCellId = QStringLiteral("CommCell");
const QString kFootCellId = QStringLiteral("Cell");
// Shared by the table background and every notice cell.
const Color kGrey = Color::white(241.0 / 255.0);

}  // namespace

// _footView is a QPointer, so a footer that was already destroyed reads as null here and is not
// deleted a second time.
NoticeViewController::~NoticeViewController()
{
    // The footer belongs to the footer row once shown; until then it is the screen's.
    if (_footView && !_footView->superview())
        delete _footView.data();
}

void NoticeViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    // setUpViews creates _tableView, so it must run before the refresh control is attached to it.
    setUpViews();
    setTitleViewWithTitleTextWithoutIcon(AppResources::localizedString(QStringLiteral("Notice")));
    // The refresh control must exist before setUpData at the end, which may call beginRefreshing
    // on it.
    if (!_refreshHeaderView) {
        _refreshHeaderView = new RefreshControl();
        _refreshHeaderView->addTarget(this, &NoticeViewController::refreshTriggered, ControlEventValueChanged);
        _tableView->setRefreshControl(_refreshHeaderView);
    }
    view()->addSubview(_tableView);
    setUpData();
}

void NoticeViewController::setUpViews()
{
    const QRectF bounds = view()->bounds();
    _tableView = new TableView(bounds, TableViewStyle::Plain);
    _tableView->setBackgroundColor(kGrey);
    _tableView->setSeparatorColor(Color::clearColor());
    _tableView->registerClassForCellReuseIdentifier<CommCell>(kCommCellId);
    _tableView->registerClassForCellReuseIdentifier<BaseCell>(kFootCellId);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);

    // The empty-list picture stays hidden until an empty table has been seen after the first
    // automatic refresh.
    _labelNoNoticeNotification = new ImageView(Image::named(QStringLiteral("bg_no_notice.png")));
    _labelNoNoticeNotification->setFrame(QRectF(0, 0, 131, 160));
    _labelNoNoticeNotification->setCenter(_tableView->bounds().center());
    _tableView->addSubview(_labelNoNoticeNotification);
    _labelNoNoticeNotification->setHidden(true);
}

// Three outcomes. With stored notices, the footer is prepared and the table reloaded. With none
// after a refresh was already started, the dialog and picture appear. With none on the first look,
// the flag is set and a refresh begins. Trace: the first show on an empty database starts a
// refresh; a reply that stores nothing calls this again, finds the flag set and shows the dialog.
void NoticeViewController::setUpData()
{
    _noticeArray = TLNoticeDBManager().getAllRecord();
    if (!_noticeArray.isEmpty()) {
        _labelNoNoticeNotification->setHidden(true);
        // The footer must exist before reloadData so the extra last row can take it as its
        // background view.
        setNormalFootView();
        _tableView->reloadData();
        return;
    }
    // The reload still runs when the list is empty, so rows shown earlier go away:
    // numberOfRowsInSection then returns 0.
    _tableView->reloadData();
    if (hadLoadNoticeFirstTime) {
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("当前暂时没有消息"));
        _labelNoNoticeNotification->setHidden(false);
        return;
    }
    // The first empty look starts a refresh, as if the rider had pulled the list down.
    hadLoadNoticeFirstTime = true;
    _refreshHeaderView->beginRefreshing();
}

void NoticeViewController::setNormalFootView()
{
    // The footer is built once and reused. Each call resets it to the idle state, which is how a
    // finished "next" request clears the loading look.
    if (!_footView) {
        // It is as wide as the screen's view and LoadMoreView::kHeight tall.
        _footView = new LoadMoreView(QRectF(0, 0, view()->bounds().width(), LoadMoreView::kHeight));
        _footView->setBackgroundColor(Color::white(241.0 / 255.0, 0.9));
        _footView->setTitle(QStringLiteral("更多消息"));
        _footView->button()->setBackgroundImage(Image::named(QStringLiteral("tableview_footview_button_more.png")));
        _footView->addTarget(this, &NoticeViewController::loadMoreNotice, ControlEventTouchUpInside);
    }
    _footView->setLoading(false);
}

void NoticeViewController::setLoadingFootView()
{
    setNormalFootView();
    _footView->setLoading(true);
}

void NoticeViewController::refreshTriggered()
{
    reloadTableViewDataSourceWithType(QStringLiteral("new"));
    reloading = true;
    // The spinner is ended through Dispatch::toMainThread here, not by the reply handlers.
    Dispatch::toMainThread(this, [this] { doneLoadingTableViewData(); });
}

void NoticeViewController::doneLoadingTableViewData()
{
    reloading = false;
    _refreshHeaderView->endRefreshing();
}

// Both the footer's button and a tap on the footer row lead here. The reload redraws the footer
// row in its loading state.
void NoticeViewController::loadMoreNotice()
{
    reloadTableViewDataSourceWithType(QStringLiteral("next"));
    setLoadingFootView();
    _tableView->reloadData();
}

void NoticeViewController::reloadTableViewDataSourceWithType(const QString& type)
{
    // Each call replaces _noticeRequest, which releases the previous NetworkUtils object, and
    // overwrites _pendingType, so a reply is read against the most recent request's type.
    loadMoreNotice_ = type == QLatin1String("next");
    _pendingType = type;
    // Both types send the largest shown id. For example, shown ids 12, 40 and 7 give noticeid 40,
    // and an empty list gives 0.
    const QString url
        = ServiceRequests::noticeUrl(ServerAddress::configServerBase(), CommonUtils::getCurrentCityCode(), type,
                                     NoticeRules::getNewestId(_noticeArray), ServiceRequests::salt());
    _noticeRequest = std::make_unique<NetworkUtils>();
    _noticeRequest->requestWithUrl(QUrl(url, QUrl::StrictMode),
                                   NetworkUtils::action(this, &NoticeViewController::didFinishGetNotice),
                                   NetworkUtils::action(this, &NoticeViewController::didFailGetNotice), this);
}

void NoticeViewController::didFinishGetNotice(const NetworkRequest& request)
{
    // When checkedReply yields nothing, neither the database nor the table changes.
    const std::optional<QJsonObject> reply = checkedReply(request);
    if (!reply)
        return;
    // Only notices count: a page of anything else must not replace the stored ones.
    const QList<TLNotice> received = NoticeRules::noticesOf(Json::array(*reply, QLatin1StringView("result")));
    // The plan depends only on the type and the two counts. Per NoticeRules, a full "new" page of
    // kPageSize (20) replaces what is stored.
    const NoticeRules::ReplyPlan plan
        = NoticeRules::planReply(_pendingType, int(received.size()), int(_noticeArray.size()));
    if (plan.alertNoMore)
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("无更多消息"));
    const TLNoticeDBManager notices;
    if (plan.deleteAllFirst)
        notices.replaceAllWith(received);
    else
        notices.saveNotices(received);
    // The table is rebuilt from the database rather than from `received`, so it shows whatever the
    // database now returns.
    setUpData();
}

void NoticeViewController::didFailGetNotice(const NetworkRequest& request)
{
    // Failures are left entirely to the base screen's handler.
    BaseTitleClickableViewController::netWorkRequestFail(request);
}

void NoticeViewController::callBackWithKeyWord(const QString&)
{
    // Because hadLoadNoticeFirstTime is already set by then, a still-empty table shows the dialog
    // and picture here instead of starting another refresh.
    setUpData();
}

int NoticeViewController::numberOfRowsInSection(TableView*, int)
{
    // There is one row per notice plus the footer row. For example, 3 notices give 4 rows, and row
    // 3 is the footer. An empty list gives 0 rows, so there is no footer.
    return _noticeArray.isEmpty() ? 0 : int(_noticeArray.size()) + 1;
}

TableViewCell* NoticeViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Any row at or past the notice count is the footer row.
    if (indexPath.row >= _noticeArray.size()) {
        auto* cell = qobject_cast<BaseCell*>(tableView->dequeueReusableCellWithIdentifier(kFootCellId));
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        if (_footView)
            cell->setBackgroundView(_footView);
        return cell;
    }
    const TLNotice& notice = _noticeArray.at(indexPath.row);
    auto* cell = qobject_cast<CommCell*>(tableView->dequeueReusableCellWithIdentifier(kCommCellId));
    cell->baseCellIcon()->setImage(Image::named(QStringLiteral("notice_icon.png")));
    cell->baseCellMainLabel()->setText(notice.content);
    cell->baseCellAssLabel()->setText(notice.recordTime);
    cell->setBackgroundColor(kGrey);
    // Each notice cell gets a 7 x 13 arrow as its accessory view.
    auto* arrow = new ImageView(Image::named(QStringLiteral("comm_arrow_more_icon.png")));
    arrow->setFrame(QRectF(0, 0, 7, 13));
    cell->setAccessoryView(arrow);
    return cell;
}

void NoticeViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A tap on the footer row acts like the footer's own button.
    if (indexPath.row >= _noticeArray.size()) {
        loadMoreNotice();
        return;
    }
    // Without a navigation controller, the tap only deselects the row.
    if (NavigationController* nav = navigationController())
        nav->pushViewController(NoticeDetailViewController::initWithData(_noticeArray.at(indexPath.row)), true);
}
