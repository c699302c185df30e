#pragma once

// The whole UI layer in one include, and how screens use it.
//
// Values
//   Frames, points and sizes are QRectF / QPointF / QSizeF in points (the window is 320 x 568,
//   the status bar its top 20 points, the navigation bar the next 44). Colours are `Color`
//   (0..1 components; Color::fromHex("#42b7ea"), Color::rgb(241, 241, 241)), fonts `Font`
//   (Font::systemFontOfSize(14), Font::boldSystemFontOfSize(18)), images `Image`
//   (Image::named("icon_back_n.png"): our artwork in Resources/images, SVG or PNG). A picture
//   from the web: imageView->setImageWithURL(url) through the shared ImageLoader (memory and
//   disk caches, http(s) only; the view keeps its image until the picture arrives, and only the
//   latest address of a view that still exists is shown). Tests put a FakeImageLoader
//   (testing/) in its place with ImageLoader::setShared.
//
// Ownership
//   A view is owned by its superview once added; a screen (ViewController) by its navigation
//   controller, parent, presenter or the window. Create with `new` and hand over. A view taken
//   out with removeFromSuperview stays alive (owned by its former superview) until added again.
//   Alerts, sheets and toasts delete themselves after they are dismissed: hold them in QPointer.
//   Delegates and data sources are not owned; when they are QObjects reachable from the
//   interface (inherited publicly) the view stops calling them once they are gone. Inherit
//   AlertViewDelegate / ActionSheetDelegate publicly (alerts can outlive a screen); table
//   interfaces may be private, as the table dies with the screen's view.
//
// A screen
//   class LineScreen : public ViewController, private TableViewDataSource, private TableViewDelegate {
//   protected:
//       void viewDidLoad() override {            // the view is 320 x 568 here; it is placed
//           setTitle("线路");                     // below the bars (0, 64, 320, 504) when shown
//           _table = new TableView(QRectF(0, 0, 320, 504));
//           _table->setDataSource(this);
//           _table->setDelegate(this);
//           view()->addSubview(_table);
//           auto* fav = new Button(QRectF(0, 0, 26, 26));
//           fav->setImage(Image::named("icon_collection_n"));
//           fav->addTarget(this, &LineScreen::collect, ControlEventTouchUpInside);
//           navigationItem()->setRightBarButtonItem(BarButtonItem::initWithCustomView(fav));
//       }
//       void viewWillAppear(bool animated) override { _timer = Timer::scheduledTimerWithTimeInterval(
//           5, this, &LineScreen::refresh, true); }
//       void viewWillDisappear(bool) override { _timer->invalidate(); }
//   private:
//       int numberOfRowsInSection(TableView*, int) override;
//       TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath&) override;
//       void didSelectRowAtIndexPath(TableView*, const IndexPath&) override;
//   };
//   navigationController()->pushViewController(new LineScreen(), true);
//
// Names
//   Table data-source and delegate methods drop the shared "tableView" prefix
//   (cellForRowAtIndexPath, didSelectRowAtIndexPath, commitEditingStyle, heightForRowAtIndexPath);
//   alert and sheet callbacks keep it (alertViewClickedButtonAtIndex,
//   actionSheetClickedButtonAtIndex). Control and gesture actions are bound with addTarget(this,
//   &Screen::method, events) and are not called once the target is gone. Timers are in
//   Platform/Core/Timer.h.
//
// Differences from the phone worth knowing
//   - A view never draws outside its superview (children are clipped to their parent); what
//     must (a callout) goes in an Overlay its owner holds.
//   - Frames are kept exactly but drawn on whole points; the one layer transform is a scale
//     about the centre (setTransform, addScaleAnimation with key frames).
//   - A plain view passes touches to its superview; override the touch methods to keep them.
//   - Swipe-to-delete and edit mode need canEditRowAtIndexPath to answer true.
//   - The keyboard is drawn by the layer (216 points) while a text field or text view has the
//     focus; its keys (digits, letters, space, delete) type into that input as the desktop
//     keyboard does, and its return key shows the focused input's returnKeyType.
//   - Escape, Alt+Left and the mouse's back button cancel an open popover, sheet or alert (a view
//     that overrides cancelByRider), else press the back button the top navigation bar shows;
//     a drag from a navigation stack's left edge to the right presses it too. A left bar item
//     that stands for the back button says so with setBackItem(true); a screen that hides the bar
//     names its own way back with navigationItem()->setBackControl(control).
//   - Timers (Platform/Core/Timer.h) run in the Default mode and wait while the rider drags a
//     scroll view, as on the phone; setRunLoopMode(RunLoopMode::Common) keeps one firing.
//   - Search screens hide the navigation bar and put a SearchBar in its place.
//
// Tests
//   UIDriver (Platform/UI/testing/UIDriver.h) makes animations instant and drives the window with
//   real mouse events: ui.tap(ui.findByText("确定")), ui.swipe(row, {-120, 0}), ui.typeText("K1"),
//   ui.pumpUntil([&]{ ... }), ui.pressKey(Qt::Key_Escape), ui.tapKeyboardKey("1"),
//   UIDriver::textOf / colorOf / imageNameOf / frameInWindow, and
//   ui.saveScreenshot("name") writes <build>/screenshots/name.png at two pixels per point.
//   ManualAnimationClock (testing/) runs animations under a test's hand, to look inside one.
//   A WebView loads the browser engine (a module of its own) when it is made; its tests live
//   in a binary of their own (tests/Platform/UI/Web) so no other test process loads it.

#include "Platform/Core/Timer.h"
#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/ActionSheetDelegate.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/AlertViewDelegate.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/BubbleTableView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/GestureRecognizerDelegate.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageLoader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/NetworkActivityIndicator.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ScrollViewDelegate.h"
#include "Platform/UI/StatusBar.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextFieldDelegate.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

// Search, paging, text, grid, refresh and tab pieces.
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "Platform/UI/CollectionViewDelegate.h"
#include "Platform/UI/LoadMoreView.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/ProgressView.h"
#include "Platform/UI/RefreshControl.h"
#include "Platform/UI/SearchBar.h"
#include "Platform/UI/SearchBarDelegate.h"
#include "Platform/UI/StatusBarProgress.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TabBarControllerDelegate.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/TextViewDelegate.h"

// Transforms, pictures of views, overlays, popovers, web views, label kinds.
#include "Platform/UI/KeyframeAnimation.h"
#include "Platform/UI/Overlay.h"
#include "Platform/UI/Popover.h"
#include "Platform/UI/TouchLabel.h"
#include "Platform/UI/Transform.h"
#include "Platform/UI/WebView.h"
#include "Platform/UI/WebViewDelegate.h"
