/*
 * Builds the pushed More menu. viewDidLoad reads the titles and icons and sizes a non-scrolling
 * table to fit them, acting as its data source and delegate. Each row pairs a title with the icon
 * at the same index. A tap shares or pushes the matching screen.
 */
#include "Classes/Services/MoreView2Controller.h"

#include "Classes/App/ScreenMakers.h"
#include "Classes/Services/AboutUsViewController.h"
#include "Classes/Services/MoreMenus.h"
#include "Classes/Services/UsageAgreementViewController.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"

namespace {

const QString kCellId = QStringLiteral("more_id");

// A row with the icon on the left, the title at x 50 and a disclosure arrow; both views are placed
// again for each row in cellForRowAtIndexPath.
class MoreView2TableViewCell : public TableViewCell {
public:
    MoreView2TableViewCell(TableViewCellStyle style, const QString& identifier) : TableViewCell(style, identifier)
    {
        label = new Label(QRectF(50, 0, 200, 40));
        label->setTextColor(Color::blackColor());
        label->setBackgroundColor(Color::clearColor());
        label->setFont(Font::systemFontOfSize(16));
        contentView()->addSubview(label);
        imageView_left = new ImageView();
        contentView()->addSubview(imageView_left);
        setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    }
    Label* label = nullptr;
    ImageView* imageView_left = nullptr;
};

}  // namespace

void MoreView2Controller::viewDidLoad()
{
    MoreMenuBase::viewDidLoad();
    _arrayMoreTitles = MoreMenus::moreTitles();
    _imgNames = MoreMenus::menuIcons();
    // The table is exactly as tall as its rows: five titles give 5 × 48 = 240, so with scrolling
    // off every row still shows.
    _tableView = new TableView(QRectF(10, 16, view()->width() - 20, kRowHeight * _arrayMoreTitles.size()));
    _tableView->setScrollEnabled(false);
    _tableView->registerCellFactory(kCellId, [] { return new MoreView2TableViewCell(TableViewCellStyle::Default, kCellId); });
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    view()->addSubview(_tableView);
    setTitleViewWithTitleTextWithoutIcon(QStringLiteral("更多"));
}

int MoreView2Controller::numberOfRowsInSection(TableView*, int)
{
    return static_cast<int>(_arrayMoreTitles.size());
}

TableViewCell* MoreView2Controller::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<MoreView2TableViewCell*>(tableView->dequeueReusableCellWithIdentifier(kCellId));
    cell->label->setText(_arrayMoreTitles.value(indexPath.row));
    cell->label->setFrame(QRectF(50, (kRowHeight - 40) / 2, 200, 40));
    const Image icon = Image::named(_imgNames.value(indexPath.row));
    cell->imageView_left->setImage(icon);
    // Titles or icons past the lists' ends come out empty through value(). The icon is centred
    // vertically, so a 24-high image sits at y 12.
    cell->imageView_left->setFrame(QRectF(10, (kRowHeight - icon.size().height()) / 2, icon.size().width(), icon.size().height()));
    return cell;
}

void MoreView2Controller::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Actions follow the row number, not the title text, so the resource's order decides which
    // title leads to which screen.
    switch (indexPath.row) {
    case 0: push(ScreenMakers::make(ScreenMakers::Screen::NoticeList)); break;
    case 1: push(ScreenMakers::make(ScreenMakers::Screen::FeedbackThreads)); break;
    case 2: share(); break;
    case 3: push(new AboutUsViewController()); break;
    case 4: push(new UsageAgreementViewController()); break;
    default: break;
    }
}

void MoreView2Controller::push(ViewController* screen)
{
    if (!screen)
        return;
    // Without a navigation controller the screen has no owner, so it is deleted later instead of
    // shown.
    if (NavigationController* nav = navigationController())
        nav->pushViewController(screen, true);
    else
        screen->deleteLater();
}
