/*
 * Each setter stores the value and emits changed, with no equality check, so listening tab bars
 * restyle.
 */
#include "Platform/UI/TabBarItem.h"

TabBarItem::TabBarItem(QObject* owner) : QObject(owner) {}

void TabBarItem::setTitle(const QString& title)
{
    _title = title;
    emit changed();
}

void TabBarItem::setImage(const Image& image)
{
    _image = image;
    emit changed();
}

void TabBarItem::setSelectedImage(const Image& image)
{
    _selectedImage = image;
    emit changed();
}
