#pragma once

#include <functional>

#include <QPointer>
#include <QString>

#include "Platform/UI/View.h"

class QImage;
class StatusBar;
class ViewController;
class WindowHost;

// The app's one window: 320 x 568 points, one top-level widget. Its top 20 points show the
// status bar the layer draws (time, network activity), above everything the app puts in the
// window except alerts, sheets, toasts and the keyboard, which stay above it.
class Window : public View {
    Q_OBJECT
public:
    Window();
    ~Window() override;

    // The window takes ownership of the controller; its view fills the window.
    void setRootViewController(ViewController* controller);
    ViewController* rootViewController() const;
    // Shows the window and makes it the key window (the one alerts and toasts go to).
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }
    static Window* keyWindow();

    StatusBar* statusBar() const { return _statusBar; }
    // Keeps a system view (alert, sheet, toast, keyboard) above everything else, the latest on
    // top; removed with removeFromSuperview as usual. The overlays already shown stay as they are.
    void addOverlay(View* view);
    // The controller at the top: the root, or what it presents, down the presentation chain
    // and into navigation stacks.
    ViewController* topViewController() const;
    // The desktop's ways back (Escape, Alt+Left, the mouse's back button): an open alert, sheet or
    // popover is cancelled; otherwise the top screen's navigation bar back button is pressed when
    // the bar shows one. Answers whether anything happened.
    bool goBack();
    // Asks the status bar to restyle for the controller now on top.
    void updateStatusBarAppearance();

    // Renders the window as it looks now, at `scale` pixels per point.
    QImage snapshot(double scale = 2.0);

    // Runs `work` on the main thread once the window's first frame has been drawn (queued at
    // once when it has been already). Launch work the first picture does not need waits for it,
    // so the rider sees the window sooner; a window that is not drawn in time does not hold it.
    void afterFirstFrame(std::function<void()> work);
    bool hasDrawnFirstFrame() const { return _firstFrameDrawn; }

    void didAddSubview(View* view) override;

private:
    friend class WindowHost;
    void restackSystemViews();
    void firstFrameDrawn();

    WindowHost* _host = nullptr;
    StatusBar* _statusBar = nullptr;
    QPointer<ViewController> _rootViewController;
    bool _firstFrameDrawn = false;
    QList<std::function<void()>> _afterFirstFrame;
};
