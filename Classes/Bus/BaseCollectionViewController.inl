#pragma once

#include "Classes/App/CommonUtils.h"
#include "Classes/Widget/LayoutUtil.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableView.h"

template <class Record>
void BaseCollectionViewController<Record>::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    // The picture is drawn at twice its size in points: shown at half, in the middle of the page.
    const Image empty = Image::named(QStringLiteral("bg_no_collection.png"));
    _emptyImageView = new ImageView(empty);
    _emptyImageView->setFrame(LayoutUtil::halfSizeCentredIn(empty.size(), view()->bounds().size()));
    view()->addSubview(_emptyImageView);
    // Inside the favourites container the page starts below the container's tab buttons; the
    // view is already below the navigation bar, so the list goes down to its bottom.
    TabBarController* tabs = tabBarController();
    const double barHeight = tabs ? tabs->tabBar()->height() : 0;
    _tableView = new TableView(QRectF(0, barHeight, view()->width(), view()->height() - barHeight));
    _tableView->setBackgroundColor(Color::rgb(241, 241, 241));
    _tableView->setSeparatorColor(Color::clearColor());
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    CommonUtils::setExtraCellLineHidden(_tableView);
    view()->addSubview(_tableView);
}

template <class Record>
void BaseCollectionViewController<Record>::viewWillAppear(bool animated)
{
    BaseTitleClickableViewController::viewWillAppear(animated);
    setUpData();
}

template <class Record>
void BaseCollectionViewController<Record>::setUpData()
{
    if (_tableView)
        _tableView->reloadData();
}

template <class Record>
bool BaseCollectionViewController<Record>::setEditTableViewCell(bool editing)
{
    if (_baseCollArray.isEmpty() || !_tableView)
        return false;
    _tableView->setEditing(editing, true);
    return true;
}

template <class Record>
int BaseCollectionViewController<Record>::numberOfRowsInSection(TableView* tableView, int)
{
    // The empty-list picture shows through an empty, clear table.
    tableView->setBackgroundColor(_baseCollArray.isEmpty() ? Color::clearColor() : Color::rgb(241, 241, 241));
    return int(_baseCollArray.size());
}

template <class Record>
void BaseCollectionViewController<Record>::commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style,
                                                              const IndexPath& indexPath)
{
    if (style != TableViewCellEditingStyle::Delete || indexPath.row < 0 || indexPath.row >= _baseCollArray.size())
        return;
    if (!removeRecordAt(indexPath.row))
        return;
    _baseCollArray.removeAt(indexPath.row);
    tableView->deleteRowsAtIndexPaths({indexPath}, TableViewRowAnimation::Automatic);
}
