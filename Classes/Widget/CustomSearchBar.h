#pragma once

#include <QString>

#include "Platform/UI/SearchBar.h"

// The app's search bar: the search bars of the line and station inputs and of the city chooser.
// Given an image name, its field shows that image (15 x 15) instead of the magnifier.
class CustomSearchBar : public SearchBar {
    Q_OBJECT
public:
    explicit CustomSearchBar(const QRectF& frame = QRectF(0, 0, 320, kHeight));
    static CustomSearchBar* initWithFrame(const QRectF& frame, const QString& ImgStr);

    QString mImgStr() const { return _mImgStr; }

    void layoutSubviews() override;

private:
    QString _mImgStr;
};
