/*
 * Lists the rider's feedback threads from the phone's database. Loading the view fetches the
 * rider's threads from the server into that database. Each appearance rereads the database and
 * reloads the table, so fetched threads, and a thread just written on the form, show on the next
 * appearance. A picture behind the table shows only while the list is empty. A row opens that
 * thread's chat, and the add button opens the form.
 */
#include "Classes/Services/FeedBackViewController.h"

#include "Classes/App/CommonUtils.h"
#include "Classes/App/ServerAddress.h"
#include "Classes/Data/DB/FeedbackDBManager.h"
#include "Classes/Data/Json.h"
#include "Classes/Services/FeedBackAddViewController.h"
#include "Classes/Services/FeedbackDetailViewController.h"
#include "Classes/Services/ServiceRequests.h"
#include "Classes/Widget/CommCell.h"
#include "Classes/Widget/LayoutUtil.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"

namespace {
// One identifier both registers CommCell and dequeues it, so the cast in cellForRowAtIndexPath
// yields a CommCell.
const QString kCommCellId = QStringLiteral("CommCell");
}

void FeedBackViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    setTitleViewWithTitleTextWithoutIcon(QStringLiteral("意见反馈"));
    setUpBarButtonWithType(BarButtonKindAdd, &FeedBackViewController::addFeedBack);
    // Added before the table, so the table lies over the picture and hides it once its background
    // turns opaque.
    setUpNoFeedbackBG();
    setUpViews();
    // The server fetch starts once per load, not on each appearance.
    loadAllFeedback();
}

void FeedBackViewController::viewDidAppear(bool animated)
{
    BaseTitleClickableViewController::viewDidAppear(animated);
    // Also runs on return from the form or a chat, so a thread saved there shows here.
    setUpData();
}

void FeedBackViewController::addFeedBack()
{
    if (NavigationController* nav = navigationController())
        nav->pushViewController(new FeedBackAddViewController(), true);
}

void FeedBackViewController::setUpNoFeedbackBG()
{
    const Image image = Image::named(QStringLiteral("bg_no_feedback.png"));
    auto* background = new ImageView(image);
    background->setFrame(LayoutUtil::halfSizeCentredIn(image.size(), view()->bounds().size()));
    view()->addSubview(background);
}

void FeedBackViewController::setUpViews()
{
    const QRectF bounds = view()->bounds();
    _tableview = new TableView(bounds, TableViewStyle::Plain);
    _tableview->setSeparatorColor(Color::clearColor());
    _tableview->setBackgroundColor(Color::clearColor());
    CommonUtils::setExtraCellLineHidden(_tableview);
    _tableview->registerClassForCellReuseIdentifier<CommCell>(kCommCellId);
    _tableview->setDataSource(this);
    _tableview->setDelegate(this);
    view()->addSubview(_tableview);
}

void FeedBackViewController::setUpData()
{
    _allFeedback = FeedbackDBManager().getAllRecord();
    _tableview->reloadData();
}

void FeedBackViewController::loadAllFeedback()
{
    // The rider's id comes from the stored "UserId" key; the URL is then parsed in strict mode.
    const int userId = int(UserDefaults::standard().integerForKey(QStringLiteral("UserId")));
    const QString url
        = ServiceRequests::feedbackAllUrl(ServerAddress::configServerBase(), userId, ServiceRequests::salt());
    _listRequest = std::make_unique<NetworkUtils>();
    // A failed fetch changes nothing: the stored threads stay listed.
    _listRequest->requestWithUrl(QUrl(url, QUrl::StrictMode),
                                 NetworkUtils::action(this, &FeedBackViewController::didFinishGetAll), nullptr, this);
}

void FeedBackViewController::didFinishGetAll(const NetworkRequest& request)
{
    // A body that is not a JSON object is dropped. Nothing is reloaded here; the stored threads
    // show on the next viewDidAppear.
    const std::optional<QJsonObject> reply = Json::parseObject(request.responseData);
    if (!reply)
        return;
    // A thread or reply without an id is skipped, as is any item that is not one.
    FeedbackDBManager().saveFeedbacks(Json::records<Feedback>(*reply, QLatin1StringView("result")));
}

int FeedBackViewController::numberOfRowsInSection(TableView* tableView, int)
{
    // The picture behind the table shows only while there is no thread.
    tableView->setBackgroundColor(_allFeedback.isEmpty() ? Color::clearColor() : Color::white(241.0 / 255.0));
    return int(_allFeedback.size());
}

TableViewCell* FeedBackViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    const Feedback& thread = _allFeedback.at(indexPath.row);
    // Dequeued by the registered identifier, so no cell is built by hand here.
    auto* cell = qobject_cast<CommCell*>(tableView->dequeueReusableCellWithIdentifier(kCommCellId));
    cell->baseCellMainLabel()->setText(thread.content);
    cell->baseCellAssLabel()->setText(thread.recordTime);
    cell->baseCellIcon()->setImage(Image::named(QStringLiteral("feedback_list_left_icon.png")));
    return cell;
}

void FeedBackViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Deselected with animation so the row is not still highlighted when the rider comes back.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (NavigationController* nav = navigationController())
        nav->pushViewController(FeedbackDetailViewController::initWithFeedback(_allFeedback.at(indexPath.row)), true);
}
