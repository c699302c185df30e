#pragma once

#include "Classes/App/CommonUtils.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"

template <class Record>
void BaseCollectionViewController<Record>::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    const Image empty = Image::named(QStringLiteral("bg_no_collection.png"));
    _emptyImageView = new ImageView(empty);
    const QSizeF size = empty.size();
    _emptyImageView->setFrame(QRectF((view()->width() - size.width()) / 2, 90, size.width(), size.height()));
    view()->addSubview(_emptyImageView);
    _tableView = new TableView(QRectF(QPointF(0, 0), view()->bounds().size()));
    _tableView->setBackgroundColor(Color::clearColor());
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
