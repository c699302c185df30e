#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Pictures of the window every few seconds, for a run without a display (scripts/run under
// Xvfb), so a person can see afterwards what the app did. Off unless KAVRI_SCREENSHOTS names a
// folder; KAVRI_SCREENSHOT_SECONDS sets the pace (3 s by default).
class DemoScreenshots : public QObject {
public:
    DemoScreenshots();
    // Saves one last picture.
    ~DemoScreenshots() override;

    bool isOn() const { return !_folder.isEmpty(); }

private:
    void take();

    QString _folder;
    QTimer _timer;
    int _count = 0;
};
