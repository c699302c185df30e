#pragma once

#include <QList>
#include <QRectF>
#include <optional>

#include "Platform/UI/IndexPath.h"

// Where a table's sections, headers, rows and footers lie, in content coordinates. Built once
// per reload; answers which rows a stretch of the content holds by binary search, so long
// lists scroll as cheaply as short ones.
class TableLayout {
public:
    struct Section {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        QList<double> rowTops;
        QList<double> rowHeights;
        double rowsTop() const { return top + headerHeight; }
        double bottom() const;
    };

    void reset(double top);
    void addSection(double headerHeight, const QList<double>& rowHeights, double footerHeight);
    // The end of the last section (where a footer view goes).
    double end() const { return _end; }

    int sectionCount() const { return static_cast<int>(_sections.size()); }
    int rowCount(int section) const;
    const Section& section(int section) const { return _sections[section]; }
    bool contains(const IndexPath& path) const;

    QRectF rowRect(const IndexPath& path, double width) const;
    QRectF sectionRect(int section, double width) const;
    QRectF headerRect(int section, double width) const;
    QRectF footerRect(int section, double width) const;
    std::optional<IndexPath> indexPathAt(double y) const;
    // The rows that reach into [top, bottom), in order.
    QList<IndexPath> rowsBetween(double top, double bottom) const;

private:
    QList<Section> _sections;
    double _end = 0;
};
