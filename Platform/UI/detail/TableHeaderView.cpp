/*
 * Builds one title label, styled for a plain or a grouped table, and places it in layoutSubviews.
 * The view takes no touches of its own.
 */
#include "Platform/UI/detail/TableHeaderView.h"

#include "Platform/UI/Label.h"

TableHeaderView::TableHeaderView(const QString& title, bool grouped, bool header)
    : View(QRectF(0, 0, 320, 22)), _grouped(grouped), _header(header)
{
    setUserInteractionEnabled(false);
    _label = new Label();
    _label->setText(title);
    if (grouped) {
        _label->setFont(Font::systemFontOfSize(13));
        _label->setTextColor(Color::rgb(109, 109, 114));
        // Grouped titles may wrap onto any number of lines, so layoutSubviews measures their
        // height.
        _label->setNumberOfLines(0);
    } else {
        setBackgroundColor(Color::rgb(247, 247, 247));
        _label->setFont(Font::boldSystemFontOfSize(14));
        _label->setTextColor(Color::rgb(51, 51, 51));
    }
    addSubview(_label);
}

void TableHeaderView::layoutSubviews()
{
    if (!_grouped) {
        _label->setFrame(QRectF(15, 0, width() - 30, height()));
        return;
    }
    // Measured at the inset width with a practically unbounded height, so a long title gets its
    // full wrapped height. For example, a 40-high view with a 16-high title puts a header's label
    // at y = 17 and a footer's at y = 7.
    const double h = _label->sizeThatFits(QSizeF(width() - 30, 1e6)).height();
    // Grouped titles hug the rows: above them for headers, below for footers.
    _label->setFrame(_header ? QRectF(15, height() - h - 7, width() - 30, h) : QRectF(15, 7, width() - 30, h));
}
