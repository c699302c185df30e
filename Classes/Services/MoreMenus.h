#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The entries of the two More menus.
namespace MoreMenus {

struct Entry {
    QString text;
    QString icon;
    bool keepsHighlight;  // the highlighted entry stays where it was (share, version, help)
};
// The side menu's ten entries, in row order.
const QList<Entry>& sideEntries();
// Which entry is highlighted after choosing `row` while `current` was.
unsigned navIndexAfterChoosing(unsigned current, int row);

// The pushed menu's icons, in row order (its titles come from the resource "MoreTitles").
QList<QString> menuIcons();
// The texts of the resource "MoreTitles" (a property list holding an array of texts).
QList<QString> moreTitles();
// The texts of a property-list resource holding an array of texts; empty when it is missing
// or broken.
QStringList stringListResource(const QString& name);

}  // namespace MoreMenus
