#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

class View;
class Window;

// The tree a screen reader and the keyboard walk: the window, the few views that group elements
// (lists, bars, dialogs) and the elements themselves. Plain views in between are passed through.
// A node is a View, an AccessibilityElement (a part of a view) or the text input inside a field
// (which stands for its field, so that the toolkit's own focus events name the field).
namespace AccessibleTree {

// Whether the view and its superviews are on screen and not hidden from the reader.
bool isShown(const View* view);
// What shows of the view (clipped by its superviews), in window coordinates.
QRectF visibleFrame(const View* view);
// Where a press lands: the middle of what shows of the view, in window coordinates.
QPointF activationPoint(const View* view);
// Whether the view takes taps of its own (an enabled tap or long-press recognizer on it).
bool hasTapOfItsOwn(const View* view);
// The texts of the labels, buttons and named pictures inside a view, in reading order, joined.
QString textsInside(const View* view);
// The text of the label on the same line before a control that has no words of its own (a
// switch in a settings row): the phone's rows name their switches so.
QString wordsBeside(const View* control);
// Subviews in reading order: top to bottom by rows, then left to right.
QList<View*> inReadingOrder(const QList<View*>& views);

// Views that group elements: the window, tables and collections, bars, dialogs.
bool isContainer(const View* view);
// The nodes directly inside a container, in reading order.
QList<QObject*> children(View* container);
// The container a node is listed in (nullptr for the window).
View* parentContainer(const QObject* node);
// The view a node stands for: itself, the field of a text input, the container of a part.
View* viewOf(const QObject* node);
// The node that stands for a view in the tree.
QObject* nodeOf(View* view);

// The front-most modal view shown in the window (an alert, a sheet, a chooser), or nullptr.
View* modalScope(Window* window);
// Every element the keyboard reaches in the window now (within its modal view), in reading order.
QList<QObject*> focusChain(Window* window);
// Whether the node is an element (a leaf the reader stops on) rather than a container.
bool isElement(const QObject* node);
// The element's frame in window coordinates.
QRectF frameInWindow(const QObject* node);

}  // namespace AccessibleTree
