/*
 * Stacks sections one after another from a starting offset and records each section's top and each
 * row's top and height, so geometry queries are plain lookups. It must be built by reset followed
 * by addSection in section order. Because tops only grow, indexPathAt and rowsBetween find
 * positions with std::upper_bound rather than scanning every row.
 */
#include "Platform/UI/detail/TableLayout.h"

#include <algorithm>

double TableLayout::Section::bottom() const
{
    double y = rowsTop();
    // A section with no rows ends right after its header, before the footer.
    if (!rowTops.isEmpty())
        y = rowTops.last() + rowHeights.last();
    return y + footerHeight;
}

void TableLayout::reset(double top)
{
    _sections.clear();
    _end = top;
}

void TableLayout::addSection(double headerHeight, const QList<double>& rowHeights, double footerHeight)
{
    Section s;
    // Each section starts where the previous footer ended, and the first starts at the reset
    // offset. For example, reset(0), then header 20, rows 44 and 44 and footer 10, puts the rows
    // at 20 and 64 and the end at 118.
    s.top = _end;
    s.headerHeight = headerHeight;
    s.footerHeight = footerHeight;
    double y = s.rowsTop();
    for (double h : rowHeights) {
        s.rowTops.append(y);
        s.rowHeights.append(h);
        y += h;
    }
    _end = y + footerHeight;
    _sections.append(s);
}

int TableLayout::rowCount(int section) const
{
    return section >= 0 && section < _sections.size() ? static_cast<int>(_sections[section].rowTops.size()) : 0;
}

bool TableLayout::contains(const IndexPath& path) const
{
    return path.row >= 0 && path.row < rowCount(path.section);
}

QRectF TableLayout::rowRect(const IndexPath& path, double width) const
{
    if (!contains(path))
        return {};
    const Section& s = _sections[path.section];
    return QRectF(0, s.rowTops[path.row], width, s.rowHeights[path.row]);
}

QRectF TableLayout::sectionRect(int section, double width) const
{
    if (section < 0 || section >= _sections.size())
        return {};
    const Section& s = _sections[section];
    return QRectF(0, s.top, width, s.bottom() - s.top);
}

QRectF TableLayout::headerRect(int section, double width) const
{
    if (section < 0 || section >= _sections.size())
        return {};
    return QRectF(0, _sections[section].top, width, _sections[section].headerHeight);
}

QRectF TableLayout::footerRect(int section, double width) const
{
    if (section < 0 || section >= _sections.size())
        return {};
    const Section& s = _sections[section];
    return QRectF(0, s.bottom() - s.footerHeight, width, s.footerHeight);
}

std::optional<IndexPath> TableLayout::indexPathAt(double y) const
{
    // The last section starting at or above y, then the last row starting at or above y in it.
    auto sec = std::upper_bound(_sections.cbegin(), _sections.cend(), y,
                                [](double v, const Section& s) { return v < s.top; });
    // A y above the first section's top lies in no section.
    if (sec == _sections.cbegin())
        return std::nullopt;
    --sec;
    auto row = std::upper_bound(sec->rowTops.cbegin(), sec->rowTops.cend(), y);
    // y is in the header, above the first row.
    if (row == sec->rowTops.cbegin())
        return std::nullopt;
    --row;
    const int r = static_cast<int>(row - sec->rowTops.cbegin());
    // y is past the last row's end, in the footer.
    if (y >= *row + sec->rowHeights[r])
        return std::nullopt;
    return IndexPath{static_cast<int>(sec - _sections.cbegin()), r};
}

QList<IndexPath> TableLayout::rowsBetween(double top, double bottom) const
{
    QList<IndexPath> out;
    for (int si = 0; si < _sections.size(); ++si) {
        const Section& s = _sections[si];
        if (s.bottom() <= top)
            continue;
        if (s.top >= bottom)
            break;
        // First row whose end passes top.
        auto first = std::upper_bound(s.rowTops.cbegin(), s.rowTops.cend(), top);
        int r = static_cast<int>(first - s.rowTops.cbegin());
        // upper_bound gives the first row starting after top. The row before it still counts if it
        // ends past top. For example, top 50 with 44-high rows at 20 and 64 steps back to row 0.
        if (r > 0 && s.rowTops[r - 1] + s.rowHeights[r - 1] > top)
            --r;
        // Zero-height rows are skipped, since they show nothing.
        for (; r < s.rowTops.size() && s.rowTops[r] < bottom; ++r)
            if (s.rowHeights[r] > 0 && s.rowTops[r] + s.rowHeights[r] > top)
                out.append(IndexPath{si, r});
    }
    return out;
}
