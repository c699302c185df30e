#pragma once

#include <QObject>
#include <QString>

#include "Platform/UI/Image.h"

// What a screen shows on its tab: a title and, when given, an image (a second one while the tab
// is selected). Owned by the screen; the tab bar redraws when it changes.
class TabBarItem : public QObject {
    Q_OBJECT
public:
    explicit TabBarItem(QObject* owner = nullptr);

    QString title() const { return _title; }
    void setTitle(const QString& title);
    Image image() const { return _image; }
    void setImage(const Image& image);
    Image selectedImage() const { return _selectedImage; }
    void setSelectedImage(const Image& image);
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

signals:
    void changed();

private:
    QString _title;
    Image _image;
    Image _selectedImage;
    int _tag = 0;
};
