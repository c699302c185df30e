/*
 * Runs the journey home screen. It builds the line, station and favourite buttons, a panel with
 * start and end labels plus swap and confirm buttons, and a table of past journeys. Tapping a
 * label pushes the keyword input, sets `_isFromStart` and waits for `onSelectedPoi`. That method
 * pops whatever sits above this home, stores the point in `poiStart` or `poiEnd` and repaints both
 * labels. Confirming checks the label texts through `TransferHomeRules`, then opens the results
 * for the two points. The history table reloads on every appearance and after clearing.
 */
#include "Classes/Bus/TransferSearchViewController.h"

#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Bus/LineCollViewController.h"
#include "Classes/Bus/LineSearchInputViewController.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Classes/Bus/OperateView.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Classes/Bus/TransferHomeRules.h"
#include "Classes/Bus/TransferSearchInputViewController.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Widget/BaseCell.h"
#include "Classes/Widget/ImageLabel.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Toast.h"

namespace {

// Margin on each side of the operate view, the panel and the table.
constexpr double kMargin = 7;

// Wires a tap on any view to a method with no arguments. The `QPointer` makes a tap that arrives
// after the target is gone do nothing, and enabling user interaction lets the view receive the
// tap.
template <class T>
void onTap(View* view, T* target, void (T::*action)())
{
    auto* tap = new TapGestureRecognizer();
    QPointer<T> guard(target);
    tap->addAction([guard, action](GestureRecognizer*) {
        if (guard)
            (guard.data()->*action)();
    });
    view->setUserInteractionEnabled(true);
    view->addGestureRecognizer(tap);
}

// Reports no position when there is no app delegate.
bool hasPosition()
{
    const kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    return app && app->isGetLoc();
}

}  // namespace

// Homes made here remember that they were pushed, which gives them a back button. They also start
// with the given points, either of which may be empty.
TransferSearchViewController*
TransferSearchViewController::initWithTransPoiOfStart(const std::optional<TransferPoi>& start,
                                                      const std::optional<TransferPoi>& end)
{
    auto* home = new TransferSearchViewController();
    home->poiStart = start;
    home->poiEnd = end;
    home->_isPushedHome = true;
    return home;
}

// The colour comes from the text itself: a placeholder shows grey and the own-position text shows
// blue.
void TransferSearchViewController::setContent(const QString& text, Label* label)
{
    label->setText(text);
    label->setTextColor(Color::fromHex(TransferHomeRules::colorHexForLabelText(text)));
}

void TransferSearchViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    setTitle(QStringLiteral("嵘洲公交"));
    setTitleViewWithTitleTextWithoutIcon(QStringLiteral("嵘洲公交"));
    setUpViews();
}

void TransferSearchViewController::setUpViews()
{
    // The content width inside the left and right margins.
    const double width = view()->width() - 2 * kMargin;

    auto* favourites = new Button(QRectF(0, 0, 50, 26));
    favourites->setBackgroundImage(Image::named(QStringLiteral("bg_search_n")));
    favourites->setBackgroundImage(Image::named(QStringLiteral("bg_search_p")), ControlStateHighlighted);
    favourites->setTitle(QStringLiteral("收藏"));
    favourites->setTitleColor(Color::fromHex(QStringLiteral("#40b5eb")));
    favourites->titleLabel()->setFont(Font::systemFontOfSize(14));
    favourites->addTarget(this, &TransferSearchViewController::openFavourites, ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(BarButtonItem::initWithCustomView(favourites));

    _operateView = OperateView::initWithFrame(QRectF(kMargin, 10, width, OperateView::kHeight),
                                              QStringLiteral("icon_line"), QStringLiteral("线路查询"),
                                              QStringLiteral("icon_site"), QStringLiteral("站点查询"));
    connect(_operateView, &OperateView::leftSignal, this, &TransferSearchViewController::openLineSearch);
    connect(_operateView, &OperateView::rightSignal, this, &TransferSearchViewController::openStationMap);
    view()->addSubview(_operateView);

    auto* panel = new ImageView(
        Image::named(QStringLiteral("bg_transfer_white")).resizableImageWithCapInsets(EdgeInsets{5, 5, 10, 5}));
    // The panel is a fixed 152 points high. The button and rule positions below depend on that
    // number.
    panel->setFrame(QRectF(kMargin, _operateView->frame().bottom() + kMargin, width, 152));
    panel->setUserInteractionEnabled(true);
    view()->addSubview(panel);

    const Image begin = Image::named(QStringLiteral("icon_begin"));
    const Image end = Image::named(QStringLiteral("icon_end"));
    auto* beginMark = new ImageView(begin);
    beginMark->setFrame(QRectF(18, 18, begin.width(), begin.height()));
    auto* endMark = new ImageView(end);
    // The end mark sits 18 points below the begin mark.
    endMark->setFrame(QRectF(18, beginMark->frame().bottom() + 18, end.width(), end.height()));
    const Image link = Image::named(QStringLiteral("icon_transfer_connectline"));
    auto* connect = new ImageView(link);
    const double linkTop = beginMark->frame().bottom() + 2;
    // The link runs from 2 points below the begin mark to 2 points above the end mark. For
    // example, a 20-point mark at y 18 ends at 38, the end mark starts at 56, and the link is 40
    // to 54, which is 14 high.
    connect->setFrame(QRectF(beginMark->frame().center().x() - link.width() / 2, linkTop, link.width(),
                             endMark->frame().top() - 2 - linkTop));
    for (View* v : {static_cast<View*>(beginMark), static_cast<View*>(endMark), static_cast<View*>(connect)})
        panel->addSubview(v);

    const double ruleX = beginMark->frame().right() + 18;
    const double ruleWidth = view()->width() - 124;
    // The first rule sits at the link's middle, between the two labels.
    const double ruleY = connect->frame().center().y();
    auto* rule = new ImageView(Image::named(QStringLiteral("separate_line")));
    rule->setFrame(QRectF(ruleX, ruleY, ruleWidth, 1));
    panel->addSubview(rule);

    auto makeLabel = [&](const ImageView* mark) {
        // Each label is 30 high and centred on its mark's middle.
        auto* label = new Label(QRectF(ruleX, mark->frame().center().y() - 15, 200, 30));
        label->setFont(Font::systemFontOfSize(14));
        label->setBackgroundColor(Color::clearColor());
        panel->addSubview(label);
        return label;
    };
    _labelStart = makeLabel(beginMark);
    _labelEnd = makeLabel(endMark);
    onTap(_labelStart, this, &TransferSearchViewController::pickStart);
    onTap(_labelEnd, this, &TransferSearchViewController::pickEnd);

    auto* swap = new Button();
    const Image swapImage = Image::named(QStringLiteral("icon_transfer_switching_n"));
    swap->setImage(swapImage);
    swap->setImage(Image::named(QStringLiteral("icon_transfer_switching_p")), ControlStateHighlighted);
    // The swap button's right edge is 10 points in from the panel's edge, and it is centred
    // vertically on the rule.
    swap->setFrame(
        QRectF(width - 10 - swapImage.width(), ruleY - swapImage.height() / 2, swapImage.width(), swapImage.height()));
    swap->addTarget(this, &TransferSearchViewController::swapPoints, ControlEventTouchUpInside);
    panel->addSubview(swap);

    // The button's top is at 152 − 10 − 40 = 102, leaving 10 points below it inside the panel.
    auto* confirmButton = new Button(QRectF(14, 152 - 10 - 40, width - 28, 40));
    confirmButton->setBackgroundColor(Color::fromHex(QStringLiteral("#4aadd9")));
    confirmButton->setCornerRadius(4);
    confirmButton->setTitle(QStringLiteral("确定"));
    confirmButton->setTitleColor(Color::whiteColor());
    confirmButton->titleLabel()->setFont(Font::systemFontOfSize(16));
    confirmButton->addTarget(this, &TransferSearchViewController::confirm, ControlEventTouchUpInside);
    panel->addSubview(confirmButton);
    auto* rule2 = new ImageView(Image::named(QStringLiteral("separate_line")));
    // A second rule sits 10 points above the confirm button, aligned with the end label.
    rule2->setFrame(QRectF(_labelEnd->frame().left(), confirmButton->frame().top() - 10, ruleWidth, 1));
    panel->addSubview(rule2);

    // Placeholders or the given points show before the view first appears.
    showPoints();

    const double tableTop = panel->frame().bottom() + kMargin;
    tableViewOfTransferHistory
        = new TableView(QRectF(kMargin + 1.5, tableTop, width - 3, view()->height() - tableTop - 10));
    tableViewOfTransferHistory->setBackgroundColor(Color::clearColor());
    tableViewOfTransferHistory->setDataSource(this);
    tableViewOfTransferHistory->setDelegate(this);
    // The footer is both the clear-history button and the table's footer; it is hidden whenever
    // the history is empty.
    _historyFooter = new View(QRectF(0, 0, width - 3, 40));
    _historyFooter->setBackgroundColor(Color::whiteColor());
    auto* clear = new ImageLabel(QRectF((width - 3 - 100) / 2, 0, 100, 40));
    clear->setImage(Image::named(QStringLiteral("icon_trash")));
    clear->setText(QStringLiteral("清空历史"));
    clear->setFont(Font::systemFontOfSize(14));
    _historyFooter->addSubview(clear);
    onTap(_historyFooter, this, &TransferSearchViewController::clearHistory);
    tableViewOfTransferHistory->setTableFooterView(_historyFooter);
    view()->addSubview(tableViewOfTransferHistory);
}

void TransferSearchViewController::viewWillAppear(bool animated)
{
    BaseTitleClickableViewController::viewWillAppear(animated);
    // Re-read on every appearance, so journeys recorded elsewhere show up when the rider comes
    // back.
    arrayOfTransferHistory = FMDBUserData().selectTransferHistory();
    _historyFooter->setHidden(arrayOfTransferHistory.isEmpty());
    tableViewOfTransferHistory->reloadData();
}

void TransferSearchViewController::selfNavigationBackItem()
{
    // A home pushed over another screen (the station map's journey buttons) leads back to it;
    // the first home has nothing to go back to.
    if (_isPushedHome) {
        BaseTitleClickableViewController::selfNavigationBackItem();
        return;
    }
    // This home leaves the left bar item empty and hides the back button.
    navigationItem()->setLeftBarButtonItem(nullptr);
    navigationItem()->setHidesBackButton(true);
}

void TransferSearchViewController::showPoints()
{
    // An empty end shows its placeholder, which `setContent` then colours grey.
    setContent(poiStart ? poiStart->name : TransferHomeRules::startPlaceholder(), _labelStart);
    setContent(poiEnd ? poiEnd->name : TransferHomeRules::endPlaceholder(), _labelEnd);
}

void TransferSearchViewController::openLineSearch()
{
    if (NavigationController* nav = navigationController())
        nav->pushViewController(new LineSearchInputViewController(), true);
}

void TransferSearchViewController::openStationMap()
{
    if (NavigationController* nav = navigationController())
        nav->pushViewController(new MapStationSearchViewController(), true);
}

void TransferSearchViewController::openFavourites()
{
    if (NavigationController* nav = navigationController())
        nav->pushViewController(new LineCollViewController(), true);
}

void TransferSearchViewController::swapPoints()
{
    // The swap still goes ahead with only one end set, which moves that end to the other label.
    if (!poiStart && !poiEnd)
        return;
    std::swap(poiStart, poiEnd);
    showPoints();
}

void TransferSearchViewController::confirm()
{
    // This checks the label texts, not the optionals, so what the rider sees decides the problem
    // message.
    const QString problem = TransferHomeRules::confirmProblem(_labelStart->text(), _labelEnd->text());
    if (!problem.isEmpty()) {
        Toast::showText(problem);
        return;
    }
    // If there is no problem but an end is still empty, nothing happens.
    if (poiStart && poiEnd)
        openSolutions(*poiStart, *poiEnd);
}

void TransferSearchViewController::pickStart()
{
    // Tells `onSelectedPoi` which end the coming point is for.
    _isFromStart = true;
    openEndPointInput();
}

void TransferSearchViewController::pickEnd()
{
    _isFromStart = false;
    openEndPointInput();
}

void TransferSearchViewController::openEndPointInput()
{
    NavigationController* nav = navigationController();
    if (!nav)
        return;
    auto* input = new TransferSearchInputViewController();
    nav->pushViewController(input, true);
    QPointer<TransferSearchViewController> guard(this);
    // The callback is set after the push. The guard makes a pick that arrives after this home is
    // gone do nothing.
    input->setOnSelectedPoi([guard](const std::optional<TransferPoi>& poi) {
        if (guard)
            guard->onSelectedPoi(poi);
    });
}

void TransferSearchViewController::openSolutions(const TransferPoi& from, const TransferPoi& to)
{
    if (NavigationController* nav = navigationController())
        nav->pushViewController(Sta2StaSearchResultViewController::initWithTransferPoiStart(from, to), true);
}

void TransferSearchViewController::onSelectedPoi(const std::optional<TransferPoi>& poi)
{
    // The input screen (or whatever stands above this home) leaves the stack at once.
    if (NavigationController* nav = navigationController()) {
        QList<ViewController*> stack = nav->viewControllers();
        // Only a non-home screen is removed, so this home itself is never popped.
        if (!stack.isEmpty() && !qobject_cast<TransferSearchViewController*>(stack.last())) {
            stack.removeLast();
            nav->setViewControllers(stack, false);
        }
    }
    // A reference, so assigning through it writes the chosen end directly.
    std::optional<TransferPoi>& target = _isFromStart ? poiStart : poiEnd;
    target = poi;
    showPoints();
    // A position point arrives without a name, so its label text is empty, which the text rules
    // would colour black. Its type is checked instead so that it shows blue.
    if (poi)
        (_isFromStart ? _labelStart : _labelEnd)
            ->setTextColor(poi->type() == TransferPoi::MyPosition ? Color::fromHex(QStringLiteral("#227dde"))
                                                                  : Color::blackColor());
    // Once both ends are set, only the position check runs.
    if (poiStart && poiEnd)
        gotoTransferResultControllerViewWithFrom(poiStart, poiEnd);
}

void TransferSearchViewController::gotoTransferResultControllerViewWithFrom(std::optional<TransferPoi>& from,
                                                                            std::optional<TransferPoi>& to)
{
    TransferPoi* fromPoi = from ? &*from : nullptr;
    TransferPoi* toPoi = to ? &*to : nullptr;
    // Neither end is the rider's own position, so no location is needed.
    if (!TransferHomeRules::needsOwnPosition(fromPoi, toPoi))
        return;
    // Warns that location is unavailable and stops.
    if (!hasPosition()) {
        Toast::showText(QStringLiteral("未获取到位置信息，请打开定位或稍后再试"));
        return;
    }
    // Puts the rider's point where the rider is now.
    TransferPoi* own = fromPoi && fromPoi->type() == TransferPoi::MyPosition ? fromPoi : toPoi;
    own->setType(TransferPoi::MyPosition);
}

void TransferSearchViewController::clearHistory()
{
    // Clears the stored journeys, then reads them back so the table and the footer follow what is
    // actually stored.
    FMDBUserData().clearTransferHistory();
    arrayOfTransferHistory = FMDBUserData().selectTransferHistory();
    _historyFooter->setHidden(arrayOfTransferHistory.isEmpty());
    tableViewOfTransferHistory->reloadData();
}

TableViewCell* TransferSearchViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // One reuse identifier for all history rows, built once.
    static const QString identifier = QStringLiteral("Cell");
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new BaseCell(TableViewCellStyle::Default, identifier);
    cell->textLabel()->setFont(Font::systemFontOfSize(14));
    cell->textLabel()->setTextAlignment(TextAlignment::Left);
    // A row past the list keeps whatever text the reused cell had.
    if (indexPath.row < arrayOfTransferHistory.size()) {
        const auto& [from, to] = arrayOfTransferHistory[indexPath.row];
        cell->textLabel()->setText(QStringLiteral("%1->%2").arg(from.name, to.name));
    }
    return cell;
}

void TransferSearchViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= arrayOfTransferHistory.size())
        return;
    // The points are copied into optionals because `gotoTransferResultControllerViewWithFrom`
    // takes them by non-const reference. The copies are what `openSolutions` then receives.
    std::optional<TransferPoi> from = arrayOfTransferHistory[indexPath.row].first;
    std::optional<TransferPoi> to = arrayOfTransferHistory[indexPath.row].second;
    gotoTransferResultControllerViewWithFrom(from, to);
    openSolutions(*from, *to);
}
