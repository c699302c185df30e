/*
 * Checks that BubbleTableView sorts the bubbles from its data source by date, keeps rows with
 * equal dates in the order given, scrolls to the newest after a reload and reports user scrolling
 * to its delegate. Chat serves as both data source and delegate: it holds the rows and counts
 * scroll callbacks.
 */
#include <gtest/gtest.h>

#include "Platform/UI/BubbleTableView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

struct Chat : BubbleTableViewDataSource, BubbleTableViewDelegate {
    QList<NSBubbleData> rows;
    int scrolls = 0;
    int rowsForBubbleTable(BubbleTableView*) override { return int(rows.size()); }
    NSBubbleData bubbleTableViewDataForRow(BubbleTableView*, int row) override { return rows.at(row); }
    void bubbleTableViewDidScroll(BubbleTableView*) override { ++scrolls; }
};

// Builds a time at 10 o'clock plus the given minute on one fixed day, so a larger minute always
// sorts later.
QDateTime at(int minute)
{
    return QDateTime(QDate(2024, 5, 1), QTime(10, minute));
}

TEST(BubbleTableView, OrdersByDateKeepingEqualDatesAndTellsOfScrolling)
{
    Chat chat;
    // The rows are given out of order. After sorting, "no date" (an invalid QDateTime) comes
    // first, then a, then b1 and b2 in their given order since both fall on minute 20, then c.
    chat.rows = {{QStringLiteral("c"), at(30), NSBubbleData::Type::Mine},
                 {QStringLiteral("a"), at(10), NSBubbleData::Type::SomeoneElse},
                 {QStringLiteral("b1"), at(20), NSBubbleData::Type::Mine},
                 {QStringLiteral("b2"), at(20), NSBubbleData::Type::SomeoneElse},
                 {QStringLiteral("no date"), QDateTime(), NSBubbleData::Type::Mine}};
    // Twelve more rows make the content taller than the 400-point table, so a reload has somewhere
    // to scroll.
    for (int i = 0; i < 12; ++i)
        chat.rows.append({QStringLiteral("later %1").arg(i), at(40 + i), NSBubbleData::Type::SomeoneElse});

    Window window;
    auto* root = new ViewController();
    window.setRootViewController(root);
    auto* table = new BubbleTableView(QRectF(0, 0, 320, 400));
    table->setBubbleDataSource(&chat);
    table->setBubbleDelegate(&chat);
    root->view()->addSubview(table);
    table->reloadData();
    UIDriver ui(&window);
    ui.pump(20);

    QStringList order;
    for (const NSBubbleData& bubble : table->bubbles())
        order.append(bubble.text);
    EXPECT_EQ(order.mid(0, 5), (QStringList{"no date", "a", "b1", "b2", "c"}));
    // Reloading shows the newest message; the rider's bubbles sit on the right.
    EXPECT_NE(ui.findByText(QStringLiteral("later 11")), nullptr);
    // A positive offset shows that the reload moved toward the end instead of staying at the top.
    EXPECT_GT(table->tableView()->contentOffset().y(), 0);

    const int before = chat.scrolls;
    ui.swipe(table, QPointF(0, 200));
    // Many frames are pumped so the swipe and any deceleration finish before the count is read.
    ui.pump(100);
    EXPECT_GT(chat.scrolls, before);
}

}  // namespace
