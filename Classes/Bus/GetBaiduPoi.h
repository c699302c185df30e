#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

#include "Platform/Map/PlaceSearch.h"

// Places by keyword in a city, one page (at most 10 places) at a time, handed to a block.
// One question at a time: a new one replaces the block and drops the answer of the one before.
class GetBaiduPoi : public QObject, public PlaceSearchDelegate {
    Q_OBJECT
public:
    using FinishBlock = std::function<void(const QList<PoiInfo>& places, int errorCode)>;

    GetBaiduPoi();
    ~GetBaiduPoi() override;

    // The block hears the page's places and the kit's error code (0 for success); on an error
    // the list is empty.
    void onClickOKWithCityName(const QString& cityName, const QString& keyWord, int curPage, FinishBlock block);

    PlaceSearch* search() const { return _search.get(); }

    void onGetPoiResult(PlaceSearch*, const PoiResult& result, int errorCode) override;

private:
    std::unique_ptr<PlaceSearch> _search;
    FinishBlock _callbackBlock;
};
