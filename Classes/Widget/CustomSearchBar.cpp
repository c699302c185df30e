/*
 * Keeps an image name given at creation and, on every layout, sets that image as the search icon
 * before the base layout runs; an empty name leaves the icon alone.
 */
#include "Classes/Widget/CustomSearchBar.h"

#include "Platform/UI/Image.h"

CustomSearchBar::CustomSearchBar(const QRectF& frame) : SearchBar(frame) {}

CustomSearchBar* CustomSearchBar::initWithFrame(const QRectF& frame, const QString& ImgStr)
{
    auto* bar = new CustomSearchBar(frame);
    bar->_mImgStr = ImgStr;
    bar->setNeedsLayout();
    return bar;
}

void CustomSearchBar::layoutSubviews()
{
    if (!_mImgStr.isEmpty())
        setSearchIcon(Image::named(_mImgStr));
    SearchBar::layoutSubviews();
}
