#pragma once

#include <QObject>

// With KAVRI_QUIT_AFTER_FIRST_FRAME set, the process writes "first frame" to standard output
// once its first window has been painted, and quits.
// The cold-start benchmark starts the app this way; nothing else changes.
class FirstFrameProbe : public QObject {
public:
    FirstFrameProbe();
    ~FirstFrameProbe() override;
    bool isOn() const { return _on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report();

    bool _on = false;
    bool _seen = false;
};
