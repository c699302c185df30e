/*
 * Wraps a place search whose delegate is this object, starting a keyword search per call and
 * passing each result to the block kept from the latest call.
 */
#include "Classes/Bus/GetBaiduPoi.h"

GetBaiduPoi::GetBaiduPoi() : _search(PlaceSearch::create())
{
    _search->setDelegate(this);
}

GetBaiduPoi::~GetBaiduPoi()
{
    // Detached so the search no longer calls back into this object.
    _search->setDelegate(nullptr);
}

void GetBaiduPoi::onClickOKWithCityName(const QString& cityName, const QString& keyWord, int curPage, FinishBlock block)
{
    CitySearchOption option;
    option.pageIndex = curPage;
    option.pageCapacity = 10;
    option.city = cityName;
    option.keyword = keyWord;
    _search->poiSearchInCity(option);
    _callbackBlock = std::move(block);
}

void GetBaiduPoi::onGetPoiResult(PlaceSearch*, const PoiResult& result, int errorCode)
{
    if (_callbackBlock) {
        const FinishBlock block = _callbackBlock;  // the block may start the next question
        block(result.poiInfoList, errorCode);
    }
}
