/*
 * Shows the text resource "law" in a read-only text view that fills the screen. setUpData, when
 * called, builds a table over the same bounds once, loads the off-station test records and refills
 * the table. The data-source methods then serve one fixed-height row per record.
 */
#include "Classes/Services/UsageAgreementViewController.h"

#include <QFile>

#include "Classes/App/CommonUtils.h"
#include "Classes/Data/DB/_TestOffStationNotifyDBManager.h"
#include "Classes/Services/_TestOffCell.h"
#include "Platform/Core/AppResources.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextView.h"

namespace {
const QString kCellId = QStringLiteral("_TestOffCell");
}

void UsageAgreementViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    setTitle(QStringLiteral("使用帮助"));
    setUpViews();
}

QString UsageAgreementViewController::lawText()
{
    QFile file(AppResources::pathForResource(QStringLiteral("law"), QStringLiteral("txt")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void UsageAgreementViewController::setUpViews()
{
    setTitleViewWithTitleTextWithoutIcon(QStringLiteral("使用协议"));
    _textView = new TextView(view()->bounds());
    _textView->setText(lawText());
    _textView->setFont(Font::systemFontOfSize(16));
    _textView->setEditable(false);
    view()->addSubview(_textView);
}

void UsageAgreementViewController::setUpData()
{
    // The table is built only on the first call, so later calls reload it instead of stacking new
    // tables.
    if (!_tableView) {
        _tableView = new TableView(view()->bounds());
        _tableView->setRowHeight(_TestOffCell::kRowHeight);
        // cellForRowAtIndexPath casts the dequeued cell without a null check, so it depends on
        // this registration.
        _tableView->registerClassForCellReuseIdentifier<_TestOffCell>(kCellId);
        _tableView->setDataSource(this);
        _tableView->setDelegate(this);
        view()->addSubview(_tableView);
    }
    datas = _TestOffStationNotifyDBManager().getAllRecord();
    CommonUtils::setExtraCellLineHidden(_tableView);
    _tableView->reloadData();
}

int UsageAgreementViewController::numberOfRowsInSection(TableView*, int)
{
    return static_cast<int>(datas.size());
}

TableViewCell* UsageAgreementViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<_TestOffCell*>(tableView->dequeueReusableCellWithIdentifier(kCellId));
    // A row outside the record list leaves the cell unfilled instead of reading past the list.
    if (indexPath.row >= 0 && indexPath.row < datas.size())
        cell->setRecord(datas.at(indexPath.row));
    return cell;
}

double UsageAgreementViewController::heightForRowAtIndexPath(TableView*, const IndexPath&)
{
    return _TestOffCell::kRowHeight;
}
