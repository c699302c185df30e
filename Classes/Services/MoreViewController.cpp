/*
 * Drives the side More menu: a dark, full-height table of the ten entries from
 * MoreMenus::sideEntries, with a header and one highlighted row. A tap first moves the highlight
 * through navIndexAfterChoosing. It then runs that row's action, such as presenting the city
 * chooser or help, sharing, checking the version or making a screen. Finally it reloads so the
 * highlight is repainted. The table's top and bottom insets follow the drawer's side inset until
 * the observation ends, on a memory warning or at destruction.
 */
#include "Classes/Services/MoreViewController.h"

#include "Classes/App/CityChooseViewController.h"
#include "Classes/App/HelpViewController.h"
#include "Classes/App/PortraitNavgationViewController.h"
#include "Classes/App/ScreenMakers.h"
#include "Classes/Services/AboutUsViewController.h"
#include "Classes/Services/CollectionViewController.h"
#include "Classes/Services/MoreMenus.h"
#include "Classes/Services/UsageAgreementViewController.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/AppResources.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"

namespace {

const QString kCellId = QStringLiteral("MoreViewTableViewCell");
// The menu's background colour, and the darker colour of the highlighted or touched row.
const Color kMenuColor = Color::rgb(33, 36, 43);
const Color kChosenColor = Color::rgb(25, 26, 30);

// One entry: the icon left, the text right of it, white on the menu's dark grey.
class MoreViewTableViewCell : public TableViewCell {
public:
    MoreViewTableViewCell(TableViewCellStyle style, const QString& identifier) : TableViewCell(style, identifier)
    {
        leftIcon = new ImageView(QRectF(18, 12, 25, 25));
        leftIcon->setContentMode(ContentMode::ScaleAspectFit);
        contentView()->addSubview(leftIcon);
        label = new Label(QRectF(58, 0, 200, MoreViewController::kRowHeight));
        label->setTextColor(Color::whiteColor());
        label->setFont(Font::systemFontOfSize(16));
        label->setBackgroundColor(Color::clearColor());
        contentView()->addSubview(label);
        auto* chosen = new View();
        chosen->setBackgroundColor(kChosenColor);
        setSelectedBackgroundView(chosen);
        setBackgroundColor(kMenuColor);
    }
    // An animated change first resets the colour, then a selected cell takes the chosen colour; a
    // deselection without animation keeps the colour set in cellForRowAtIndexPath.
    void setSelected(bool selected, bool animated) override
    {
        TableViewCell::setSelected(selected, animated);
        if (animated)
            setBackgroundColor(kMenuColor);
        if (selected)
            setBackgroundColor(kChosenColor);
    }
    ImageView* leftIcon = nullptr;
    Label* label = nullptr;
};

}  // namespace

MoreViewController::~MoreViewController()
{
    // The inset observation is ended before the menu and its table go away.
    endSideInsetObservation();
    delegate = nullptr;
}

MoreViewController* MoreViewController::initParentWithViewController(ViewController* parent)
{
    auto* menu = new MoreViewController();
    // The parent is only stored here; the menu's view is built later, in viewDidLoad.
    menu->_parentVctrl = parent;
    return menu;
}

void MoreViewController::viewDidLoad()
{
    MoreMenuBase::viewDidLoad();
    setUpTableView();
    // The first entry starts highlighted.
    _navIndex = 0;
    setTitle(AppResources::localizedString(QStringLiteral("More")));
}

void MoreViewController::setUpTableView()
{
    _tableView = new TableView(view()->bounds());
    _tableView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    _tableView->setBackgroundColor(kMenuColor);
    _tableView->setSeparatorColor(Color::clearColor());
    _tableView->registerCellFactory(kCellId,
                                    [] { return new MoreViewTableViewCell(TableViewCellStyle::Default, kCellId); });
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    view()->addSubview(_tableView);
    // The drawer's side inset moves the rows clear of its edges at the top and bottom only.
    QPointer<TableView> table = _tableView;
    // The callback holds a guarded pointer, so a call after the table is gone does nothing; the
    // left and right insets keep their values.
    _sideInsetObservation = std::make_unique<SideInset::Observation>(_tableView, [table](const EdgeInsets& side) {
        if (!table)
            return;
        EdgeInsets inset = table->contentInset();
        inset.top = side.top;
        inset.bottom = side.bottom;
        table->setContentInset(inset);
    });
}

void MoreViewController::endSideInsetObservation()
{
    if (_sideInsetObservation)
        _sideInsetObservation->end();
}

void MoreViewController::didReceiveMemoryWarning()
{
    // After a memory warning the rows no longer follow the drawer's inset.
    endSideInsetObservation();
}

void MoreViewController::viewDidAppear(bool animated)
{
    MoreMenuBase::viewDidAppear(animated);
    // Repaints the rows and the highlight from _navIndex each time the menu appears.
    _tableView->reloadData();
}

int MoreViewController::numberOfRowsInSection(TableView*, int)
{
    return static_cast<int>(MoreMenus::sideEntries().size());
}

View* MoreViewController::viewForHeaderInSection(TableView*, int)
{
    // A new header is made for each call, spanning the view's width, with a stretchable background
    // image and the title.
    const QRectF frame(0, 0, view()->width(), kHeaderHeight);
    auto* header = new View(frame);
    auto* background = new ImageView(frame);
    background->setImage(
        Image::named(QStringLiteral("left_tableview_head_bg.png")).resizableImageWithCapInsets({5, 5, 5, 5}));
    header->addSubview(background);
    auto* label = new Label(frame);
    label->setText(QStringLiteral("  更多"));
    label->setFont(Font::systemFontOfSize(20));
    label->setTextColor(Color::whiteColor());
    label->setBackgroundColor(Color::clearColor());
    header->addSubview(label);
    return header;
}

TableViewCell* MoreViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<MoreViewTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(kCellId));
    const MoreMenus::Entry& entry = MoreMenus::sideEntries().at(indexPath.row);
    cell->leftIcon->setImage(Image::named(entry.icon));
    cell->label->setText(entry.text);
    // The background is set on every reuse, so a recycled cell never keeps an older row's
    // highlight.
    cell->setBackgroundColor(static_cast<unsigned>(indexPath.row) == _navIndex ? kChosenColor : kMenuColor);
    // Each cell takes the table's current side inset.
    SideInset::set(cell, SideInset::of(tableView));
    return cell;
}

void MoreViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // The highlight moves before the action runs: with _navIndex 1, choosing row 6 (version) keeps
    // 1, while choosing row 3 sets 3.
    _navIndex = MoreMenus::navIndexAfterChoosing(_navIndex, indexPath.row);
    switch (indexPath.row) {
    case 0: gotoHomeView(); break;
    case 1: gotoCityChoose(); break;
    case 2: gotoNoticeViewController(); break;
    case 3: gotoCollectionVctrl(); break;
    case 4: gotoFeedBackBtnVctrl(); break;
    case 5: shareBtnAction(); break;
    case 6: gotoTLUpdate(); break;
    case 7: gotoSettingVctrl(); break;
    case 8: gotoAboutUsVctrl(); break;
    case 9: gotoHelp(); break;
    default: break;
    }
    // Reloading repaints every row's background to match the new highlight.
    _tableView->reloadData();
}

void MoreViewController::popViewController(ViewController* screen)
{
    if (screen)
        screen->deleteLater();
}

void MoreViewController::gotoHomeView() {}

void MoreViewController::gotoCityChoose()
{
    CityChooseViewController* chooser = CityChooseViewController::initWithIsFirstRun(false);
    // The chooser reports back to this menu through callBackDelegate and is shown in a portrait
    // navigation controller of its own.
    chooser->callBackDelegate = this;
    presentViewController(PortraitNavgationViewController::initWithRootViewController(chooser), true);
}

void MoreViewController::gotoNoticeViewController()
{
    popViewController(ScreenMakers::make(ScreenMakers::Screen::NoticeList));
}

void MoreViewController::gotoCollectionVctrl()
{
    popViewController(new CollectionViewController());
}

void MoreViewController::gotoFeedBackBtnVctrl()
{
    popViewController(ScreenMakers::make(ScreenMakers::Screen::FeedbackForm));
}

void MoreViewController::shareBtnAction()
{
    // Sharing comes from the inherited share sheet.
    share();
}

void MoreViewController::gotoSettingVctrl()
{
    popViewController(ScreenMakers::make(ScreenMakers::Screen::Settings));
}

void MoreViewController::gotoAboutUsVctrl()
{
    popViewController(new AboutUsViewController());
}

void MoreViewController::gotoHelp()
{
    // Help is presented modally, created with its dismiss flag set.
    presentViewController(HelpViewController::initWithNeedDismiss(true), true);
}

void MoreViewController::gotoDataSource()
{
    DialogUtils::createDialogWithDelegate(this, QStringLiteral("数据来源"));
}

void MoreViewController::gotoProtocol()
{
    popViewController(new UsageAgreementViewController());
}
