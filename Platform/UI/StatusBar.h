#pragma once

#include <QString>
#include <QTimer>

#include "Platform/UI/View.h"

class ProgressView;

// The 20-point strip at the top of the window: signal, the clock, a spinning network-activity
// indicator while requests run, the battery, and along its bottom edge the progress bar of
// StatusBarProgress while that is shown. Light (white) text over dark bars, dark text
// otherwise.
class StatusBar : public View {
    Q_OBJECT
public:
    enum class Style { Default, LightContent };

    StatusBar();
    Style style() const { return _style; }
    void setStyle(Style style);
    // Freezes the clock at a text (screenshots); an empty text follows the real time again.
    void setFixedTimeText(const QString& text);
    QString timeText() const;
    bool isNetworkActivityShown() const;
    // Called when the network-activity indicator is shown or hidden.
    void networkActivityChanged();
    // The bar of StatusBarProgress.
    ProgressView* progressView() const { return _progress; }
    // Called when StatusBarProgress changes.
    void progressChanged();

protected:
    void drawContent(QPainter& painter) override;

private:
    Style _style = Style::Default;
    QString _fixedTime;
    QTimer _clock;
    QTimer _spinner;
    int _spinnerPhase = 0;
    ProgressView* _progress = nullptr;
};
