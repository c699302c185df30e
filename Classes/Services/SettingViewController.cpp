/*
 * Shows the settings table. Section 0 takes its names from the first list of _data and shows the
 * value from the second list beside each; a tap pushes the detail screen for that row index.
 * Section 1 would show one switch per _otherData entry, stored under "wifi_on_off<row>", but
 * nothing here calls setUpOtherData, so it stays empty. Turning on the row-1 switch asks for
 * agreement first, and the alert callback stores the answer.
 */
#include "Classes/Services/SettingViewController.h"

#include <QFile>

#include "Classes/App/BusSettings.h"
#include "Classes/Bus/Bus2StationSettingDetailViewController.h"
#include "Classes/Bus/Bus2StationSettingViewController.h"
#include "Classes/Widget/TextViewDialog.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"

namespace {

// Row 0 gives "wifi_on_off0" and row 1 gives "wifi_on_off1"; the plan dialog writes the row-1 key
// directly, so both paths must build the same key.
QString wifiKey(int row)
{
    return QStringLiteral("wifi_on_off%1").arg(row);
}

}  // namespace

void SettingViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    setUpData();
    _tableView = new TableView(QRectF(QPointF(0, 0), view()->bounds().size()), TableViewStyle::Grouped);
    _tableView->setBackgroundColor(Color::clearColor());
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    view()->addSubview(_tableView);
    setTitleViewWithTitleTextWithoutIcon(BusSettings::settingTitle(-1));
}

void SettingViewController::viewWillAppear(bool animated)
{
    BaseTitleClickableViewController::viewWillAppear(animated);
    // Reloaded on each appearance so that values changed elsewhere, such as on the pushed detail
    // screen, show on return.
    setUpData();
    if (_tableView)
        _tableView->reloadData();
}

void SettingViewController::setUpData()
{
    _data = BusSettings::settingRows();
}

void SettingViewController::setUpOtherData()
{
    _otherData = {QStringLiteral("Wifi同步数据"), QStringLiteral("用户体验计划")};
}

int SettingViewController::numberOfRowsInSection(TableView*, int section)
{
    // value(0) yields an empty list when settingRows returned nothing, so the section then has
    // zero rows instead of reading out of range.
    if (section == 0)
        return int(_data.value(0).size());
    if (section == 1)
        return int(_otherData.size());
    return 0;
}

TableViewCell* SettingViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.section == 1) {
        // Switch cells are built fresh each time and never dequeued, so no old switch stays behind
        // in a reused cell.
        auto* cell = new TableViewCell(TableViewCellStyle::Default, QString());
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->textLabel()->setText(_otherData.value(indexPath.row));
        auto* toggle = new Switch(QRectF(220, 10, 40, 20));
        // The tag carries the row to switchAction, which uses it to pick the key it writes.
        toggle->setTag(indexPath.row);
        toggle->setOn(UserDefaults::standard().boolForKey(wifiKey(indexPath.row)));
        toggle->addTarget(this, &SettingViewController::switchAction, ControlEventValueChanged);
        cell->contentView()->addSubview(toggle);
        return cell;
    }
    static const QString identifier = QStringLiteral("Cell");
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCellStyle::Default, identifier);
        cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        auto* arrow = new ImageView(QRectF(0, 0, 7, 13));
        arrow->setImage(Image::named(QStringLiteral("comm_arrow_more_icon")));
        cell->setAccessoryView(arrow);
    }
    cell->textLabel()->setText(_data.value(0).value(indexPath.row));
    // The value comes from the second list at the same row; a missing entry shows as empty text.
    Bus2StationSettingViewController::showValue(cell, _data.value(1).value(indexPath.row), Color::whiteColor());
    return cell;
}

void SettingViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != 0)
        return;
    if (NavigationController* nav = navigationController())
        nav->pushViewController(Bus2StationSettingDetailViewController::initWithSettingIndex(indexPath.row), true);
}

void SettingViewController::switchAction(Switch* sender)
{
    // Turning the plan switch on stores nothing yet, because the dialog's answer decides. Turning
    // it off, or changing any other row, is stored at once.
    if (sender->tag() == 1 && sender->isOn()) {
        showPlan();
        return;
    }
    UserDefaults::standard().setBool(wifiKey(sender->tag()), sender->isOn());
}

void SettingViewController::showPlan()
{
    QFile file(AppResources::pathForResource(QStringLiteral("plan"), QStringLiteral("txt")));
    const QString plan = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    _planDialog = TextViewDialog::initWithTitleMessage(QStringLiteral("用户体验计划"), plan, this,
                                                       QStringLiteral("同意"), QStringLiteral("拒绝"));
    recordAlert(_planDialog);
    _planDialog->show();
}

void SettingViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    if (alertView && alertView == _planDialog) {
        // Button 0 (agree) stores true and any other button stores false. The reload redraws the
        // switch from the stored value, so a refusal moves the switch back off.
        UserDefaults::standard().setBool(wifiKey(1), buttonIndex == 0);
        _tableView->reloadData();
        return;
    }
    BaseTitleClickableViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
}
