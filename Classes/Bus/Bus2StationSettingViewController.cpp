/*
 * Lists the four real-time settings, each with its current value right-aligned before the arrow,
 * and pushes the choice list of a tapped row. setUpData reads the rows from BusSettings into
 * _data: its first list holds the titles and its second the values. viewDidAppear reads them again
 * and reloads the table, so a value changed in the choice list shows on the way back.
 */
#include "Classes/Bus/Bus2StationSettingViewController.h"

#include "Classes/App/BusSettings.h"
#include "Classes/App/CommonUtils.h"
#include "Classes/Bus/Bus2StationSettingDetailViewController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"

QRectF Bus2StationSettingViewController::valueLabelFrame(const QString& value, const QString& language)
{
    const double length = double(value.size());
    // Worked numbers: a four-character value is 15 * 4 = 60 points wide in Chinese, giving frame x
    // 220. In English 8 * 4 = 32 is raised to 65, giving x 215.
    const double width = language == QStringLiteral("en") ? std::max(8 * length, 65.0) : 15 * length;
    // The right edge stays at 280 whatever the width, so every value ends at the same place.
    return QRectF(280 - width, 10, width, 20);
}

void Bus2StationSettingViewController::showValue(TableViewCell* cell, const QString& value, const Color& background)
{
    constexpr int kValueTag = 301;
    // The label is found again by its tag, so a reused cell has its text replaced instead of
    // getting a second label stacked on it.
    auto* label = dynamic_cast<Label*>(cell->contentView()->viewWithTag(kValueTag));
    if (!label) {
        label = new Label();
        label->setTag(kValueTag);
        label->setFont(Font::systemFontOfSize(15));
        label->setTextColor(Color::lightGrayColor());
        label->setTextAlignment(TextAlignment::Right);
        cell->contentView()->addSubview(label);
    }
    label->setBackgroundColor(background);
    label->setFrame(valueLabelFrame(value, CommonUtils::getPreferredLanguage()));
    label->setText(value);
}

void Bus2StationSettingViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    setUpData();
    _tableView = new TableView(QRectF(QPointF(0, 0), view()->bounds().size()), TableViewStyle::Grouped);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    view()->addSubview(_tableView);
    setTitleViewWithTitleTextWithoutIcon(BusSettings::settingTitle(-1));
}

void Bus2StationSettingViewController::viewDidAppear(bool animated)
{
    BaseTitleClickableViewController::viewDidAppear(animated);
    setUpData();
    _tableView->reloadData();
}

void Bus2StationSettingViewController::setUpData()
{
    _data = BusSettings::settingRows();
}

TableViewCell* Bus2StationSettingViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    static const QString identifier = QStringLiteral("Cell");
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCellStyle::Default, identifier);
        cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    }
    // When setUpData returned fewer lists or rows, value() gives empty lists and texts, so a
    // missing title or value shows as empty text.
    cell->textLabel()->setText(_data.value(0).value(indexPath.row));
    showValue(cell, _data.value(1).value(indexPath.row), Color::clearColor());
    return cell;
}

void Bus2StationSettingViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (NavigationController* nav = navigationController())
        nav->pushViewController(Bus2StationSettingDetailViewController::initWithSettingIndex(indexPath.row), true);
}
