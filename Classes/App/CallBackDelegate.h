/*
 * Declares one virtual method for each kind of notification a screen can receive. Each default
 * body discards its arguments through void casts, so a listener overrides only the calls it
 * handles and the rest do nothing.
 */
#pragma once

#include <QString>
#include <QVariant>

// Forward declarations are enough because these types are only passed by const reference.
class CustomPoi;
class PoiListItem;

// What a screen may be told through the application delegate's listener slots, or by a picker
// it opened. A listener overrides only the calls it cares about; the others do nothing.
class CallBackDelegate {
public:
    // A virtual destructor lets a listener be deleted through a CallBackDelegate pointer.
    virtual ~CallBackDelegate() = default;

    virtual void callBack() {}
    virtual void callBackWithKeyWord(const QString& keyWord) { (void)keyWord; }
    virtual void callBackWithLineId(unsigned lineId, unsigned sid, const QString& keyword)
    {
        (void)lineId, (void)sid, (void)keyword;
    }
    virtual void callBackWithLineIdSidKeywordIsClickButton(unsigned lineId, unsigned sid, const QString& keyword,
                                                           bool isClickButton)
    {
        (void)lineId, (void)sid, (void)keyword, (void)isClickButton;
    }
    virtual void callBackWithIDObj(unsigned identifier, const QVariant& obj) { (void)identifier, (void)obj; }
    virtual void callBackWithIDKeyword(unsigned identifier, const QString& keyword) { (void)identifier, (void)keyword; }
    virtual void callBackWithIDType(unsigned identifier, unsigned type) { (void)identifier, (void)type; }
    virtual void callBackWithCustomPoi(const CustomPoi& poi) { (void)poi; }
    virtual void callBackWithNearByPoi(const PoiListItem& poi) { (void)poi; }
    virtual void callBackWithDistance(double metres, bool isUp) { (void)metres, (void)isUp; }
    virtual void callBackToFreshTime() {}
    virtual void callBackLocation() {}
    virtual void callBackToChangeSid(int sid, int offID) { (void)sid, (void)offID; }
    virtual void callbackWithUpdateCurrentCity() {}
    virtual void callBackWithGeoCityName(const QString& cityName) { (void)cityName; }
};
