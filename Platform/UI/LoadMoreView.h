#pragma once

#include <QString>

#include "Platform/UI/Control.h"

class ActivityIndicator;
class Button;

// The footer under a paged list: either a button ("更多消息" and the like) that sends
// TouchUpInside when tapped, or, while the next page loads, a spinner in its place that takes
// no taps. Set it as a table's footer view or as the background of a last row.
class LoadMoreView : public Control {
    Q_OBJECT
public:
    static constexpr double kHeight = 50;

    explicit LoadMoreView(const QRectF& frame = QRectF(0, 0, 320, kHeight));

    QString title() const { return _title; }
    void setTitle(const QString& title);
    // Spinner (true) or button (false).
    bool isLoading() const { return _loading; }
    void setLoading(bool loading);

    // The button in the middle (shown while not loading); it draws only, the footer takes the tap.
    Button* button() const { return _button; }
    ActivityIndicator* activityIndicator() const { return _spinner; }

    void layoutSubviews() override;
    void touchesEnded(const Touch& touch) override;

private:
    QString _title = QStringLiteral("更多");
    bool _loading = false;
    Button* _button = nullptr;
    ActivityIndicator* _spinner = nullptr;
};
