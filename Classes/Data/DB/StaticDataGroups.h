#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <utility>
#include <vector>

// One list of a static-data document (its line groups or its station groups), kept as the
// places of its items in the document's text. An item is parsed only when it is asked for, so
// that a large city never has to be held as one parsed tree.
class StaticDataGroups {
public:
    StaticDataGroups() = default;
    // `items` are the [begin, end) byte ranges of the items inside `body`.
    StaticDataGroups(QByteArray body, std::vector<std::pair<qsizetype, qsizetype>> items)
        : _body(std::move(body)), _items(std::move(items))
    {
    }

    qsizetype size() const { return qsizetype(_items.size()); }
    bool isEmpty() const { return _items.empty(); }

    // The item at `i` as a JSON value: its object when it is one; any other value (also an
    // item that does not parse) is returned as a value that is not an object.
    QJsonValue at(qsizetype i) const;

private:
    QByteArray _body;
    std::vector<std::pair<qsizetype, qsizetype>> _items;
};
