/*
 * Shows chat messages as bubble rows in an inner table that this view feeds as both its data
 * source and its delegate. reloadData pulls every message from the bubble data source, sorts them
 * by date, reloads the table and scrolls to the last row. Cells come from one registered factory
 * and lay themselves out from a message. Row heights are measured with the same text metrics, so
 * heights and cell layout agree. Table scrolling is passed on to the bubble delegate.
 */
#include "Platform/UI/BubbleTableView.h"

#include <algorithm>

#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

namespace {

const QString kBubbleCellId = QStringLiteral("BubbleCell");
constexpr double kDateHeight = 22;
constexpr double kPadding = 10;  // text inside its bubble
constexpr double kMargin = 10;   // bubble from the table's edge
constexpr double kGap = 8;       // under each bubble
const Font kTextFont = Font::systemFontOfSize(15);

// Measures at the bubble's inner width, 220 - 2*10 = 200, with unlimited lines. The width is
// capped at 200 and the height kept at least 18, so an empty message still gets a one-line bubble.
QSizeF textSize(const QString& text)
{
    Label probe;
    probe.setFont(kTextFont);
    probe.setNumberOfLines(0);
    probe.setText(text);
    QSizeF size = probe.sizeThatFits(QSizeF(BubbleTableView::kBubbleMaxWidth - 2 * kPadding, 100000));
    size.setWidth(std::min(size.width(), BubbleTableView::kBubbleMaxWidth - 2 * kPadding));
    size.setHeight(std::max(size.height(), 18.0));
    return size;
}

// A message row: its time centred on top, the bubble below on the side of its writer.
class BubbleCell : public TableViewCell {
public:
    BubbleCell(TableViewCellStyle style, const QString& identifier) : TableViewCell(style, identifier)
    {
        setSelectionStyle(TableViewCellSelectionStyle::None);
        setBackgroundColor(Color::clearColor());
        _date = new Label();
        _date->setFont(Font::systemFontOfSize(11));
        _date->setTextColor(Color::white(0.55));
        _date->setTextAlignment(TextAlignment::Center);
        _bubble = new View();
        _bubble->setCornerRadius(10);
        _text = new Label();
        _text->setFont(kTextFont);
        _text->setNumberOfLines(0);
        _bubble->addSubview(_text);
        contentView()->addSubview(_date);
        contentView()->addSubview(_bubble);
    }

    void setBubble(const NSBubbleData& data, double width)
    {
        // An invalid date leaves the time line blank but keeps its 22-point space above the
        // bubble.
        _date->setText(data.date.isValid() ? data.date.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString());
        _date->setFrame(QRectF(0, 2, width, kDateHeight - 4));
        const QSizeF size = textSize(data.text);
        // Example: a 100-wide text makes a 120-wide bubble. In a 320-wide table, a Mine bubble
        // starts at 320 - 10 - 120 = 190; anyone else's starts at 10.
        const double w = size.width() + 2 * kPadding;
        const bool mine = data.type == NSBubbleData::Type::Mine;
        _bubble->setFrame(QRectF(mine ? width - kMargin - w : kMargin, kDateHeight, w, size.height() + 2 * kPadding));
        _bubble->setBackgroundColor(mine ? Color::rgb(0x42, 0xb7, 0xea) : Color::white(1.0));
        _bubble->setBorderWidth(mine ? 0 : 0.5);
        _bubble->setBorderColor(Color::white(0.8));
        _text->setTextColor(mine ? Color::white(1.0) : Color::white(0.15));
        _text->setText(data.text);
        _text->setFrame(QRectF(kPadding, kPadding, size.width(), size.height()));
    }

private:
    Label* _date = nullptr;
    View* _bubble = nullptr;
    Label* _text = nullptr;
};

}  // namespace

BubbleTableView::BubbleTableView(const QRectF& frame) : View(frame)
{
    setBackgroundColor(Color::white(241.0 / 255.0));
    _table = new TableView(bounds(), TableViewStyle::Plain);
    _table->setBackgroundColor(Color::clearColor());
    _table->setSeparatorColor(Color::clearColor());
    // Every row uses this one identifier, and the static_cast in cellForRowAtIndexPath relies on
    // that.
    _table->registerCellFactory(kBubbleCellId,
                                [] { return new BubbleCell(TableViewCellStyle::Default, kBubbleCellId); });
    _table->setDataSource(this);
    _table->setDelegate(this);
    addSubview(_table);
}

void BubbleTableView::reloadData()
{
    _bubbles.clear();
    // Without a data source the list stays empty, and the table reloads to zero rows.
    if (BubbleTableViewDataSource* source = _dataSource.get()) {
        const int rows = source->rowsForBubbleTable(this);
        for (int row = 0; row < rows; ++row)
            _bubbles.append(source->bubbleTableViewDataForRow(this, row));
    }
    // An unreadable date sorts first; equal dates keep the order they came in.
    std::stable_sort(_bubbles.begin(), _bubbles.end(), [](const NSBubbleData& a, const NSBubbleData& b) {
        if (a.date.isValid() != b.date.isValid())
            return !a.date.isValid();
        // Two invalid dates compare as equal here, so stable_sort keeps their source order.
        return a.date.isValid() && a.date < b.date;
    });
    _table->reloadData();
    // Jumps without animation to the last row of section 0, which after sorting is the newest
    // message.
    if (!_bubbles.isEmpty())
        _table->scrollToRowAtIndexPath(IndexPath{0, int(_bubbles.size()) - 1}, TableViewScrollPosition::Bottom, false);
}

void BubbleTableView::layoutSubviews()
{
    View::layoutSubviews();
    // The inner table always fills this view, so the width handed to cells matches the table's.
    _table->setFrame(bounds());
}

int BubbleTableView::numberOfRowsInSection(TableView*, int)
{
    return int(_bubbles.size());
}

TableViewCell* BubbleTableView::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<BubbleCell*>(tableView->dequeueReusableCellWithIdentifier(kBubbleCellId));
    // Passes this view's width; layoutSubviews keeps it equal to the table's.
    cell->setBubble(_bubbles.at(indexPath.row), bounds().width());
    return cell;
}

double BubbleTableView::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // Must match setBubble's layout: 22 for the date, the text height plus 2*10 padding, plus an 8
    // gap. An 18-high line gives 22 + 18 + 20 + 8 = 68.
    return kDateHeight + textSize(_bubbles.at(indexPath.row).text).height() + 2 * kPadding + kGap;
}

void BubbleTableView::scrollViewDidScroll(ScrollView*)
{
    if (BubbleTableViewDelegate* delegate = _delegate.get())
        delegate->bubbleTableViewDidScroll(this);
}
