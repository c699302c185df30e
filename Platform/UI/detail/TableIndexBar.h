#pragma once

#include <QStringList>

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"

class TableView;

// The column of section index titles at the right edge of a table; touching or dragging on it
// jumps the table to the section under the finger.
class TableIndexBar : public View {
    Q_OBJECT
public:
    explicit TableIndexBar(TableView* table);
    QStringList titles() const { return _titles; }
    void setTitles(const QStringList& titles);
    void setColor(const Color& color);
    // The title index at a point of the bar (clamped).
    int indexAt(double y) const;
    // The centre of a title, in the bar's coordinates.
    QPointF centerOfTitle(int index) const;

    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

protected:
    void drawContent(QPainter& painter) override;

private:
    double lineHeight() const;
    void jump(const Touch& touch);

    TableView* _table;
    QStringList _titles;
    Color _color;
    bool _touching = false;
};
