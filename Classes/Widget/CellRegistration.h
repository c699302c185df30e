/*
 * Templates that register and dequeue table cells, collection cells and collection headers and
 * footers under an identifier taken from the class itself. Registering and dequeuing derive the
 * same string from the same class, so the two lookups stay in step, and each dequeue returns the
 * cell already cast to that class.
 */
#pragma once

#include <QString>

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/TableView.h"

// Cells registered and dequeued under their class's own name, so a screen never spells a reuse
// identifier twice. A table cell class is made with (style, identifier), a collection cell or
// supplementary view with its frame.
namespace CellRegistration {

template <class C>
QString reuseIdentifierOf()
{
    // Uses the Qt meta-object class name, so C must be a Q_OBJECT class; WeatherTableViewCell, for
    // example, gives "WeatherTableViewCell".
    return QString::fromLatin1(C::staticMetaObject.className());
}

template <class C>
void registerCellClass(TableView* table)
{
    table->registerClassForCellReuseIdentifier<C>(reuseIdentifierOf<C>());
}

// Registers every class in the pack, left to right, with a single fold expression.
template <class... Cs>
void registerCellClasses(TableView* table)
{
    (registerCellClass<Cs>(table), ...);
}

template <class C>
C* dequeueReusableCellWithCalss(TableView* table)
{
    // qobject_cast returns null when the dequeued cell is not a C.
    return qobject_cast<C*>(table->dequeueReusableCellWithIdentifier(reuseIdentifierOf<C>()));
}

template <class C>
void registerCellClass(CollectionView* collection)
{
    collection->registerClassForCellWithReuseIdentifier<C>(reuseIdentifierOf<C>());
}

template <class V>
void registerHeaderSupplementaryViewClass(CollectionView* collection)
{
    // The header and footer versions differ only in the element kind passed.
    collection->registerClassForSupplementaryViewOfKind<V>(CollectionElementKind::SectionHeader, reuseIdentifierOf<V>());
}

template <class V>
void registerFooterSupplementaryViewClass(CollectionView* collection)
{
    collection->registerClassForSupplementaryViewOfKind<V>(CollectionElementKind::SectionFooter, reuseIdentifierOf<V>());
}

template <class C>
C* dequeueReusableCellWithCalss(CollectionView* collection, const IndexPath& indexPath)
{
    return qobject_cast<C*>(collection->dequeueReusableCellWithReuseIdentifier(reuseIdentifierOf<C>(), indexPath));
}

template <class V>
V* dequeueHeaderSupplementaryViewWithClass(CollectionView* collection, const IndexPath& indexPath)
{
    return qobject_cast<V*>(collection->dequeueReusableSupplementaryViewOfKind(CollectionElementKind::SectionHeader,
                                                                               reuseIdentifierOf<V>(), indexPath));
}

template <class V>
V* dequeueFooterSupplementaryViewWithClass(CollectionView* collection, const IndexPath& indexPath)
{
    return qobject_cast<V*>(collection->dequeueReusableSupplementaryViewOfKind(CollectionElementKind::SectionFooter,
                                                                               reuseIdentifierOf<V>(), indexPath));
}

}  // namespace CellRegistration
