// What the tool windows and the 3D view share: border, staying on top, first placement, showing.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QAction;
class QWidget;

// A small title bar with only a close button, fixed client size, always on
// top; Escape hides the window as its close button does.
void MakeToolWindow(QWidget& window, QSize client);

// Shows a tool window as a menu entry does: restored if the user has
// minimised it, raised, active, with the keyboard on its first control.
void PresentToolWindow(QWidget& window);

// Shows a window as PresentToolWindow does. The first time it is placed:
// centred on the desktop, or, given `beside`, next to that window (right of it
// where the screen has room, else below it, else centred). Afterwards it
// appears where it was last.
void ShowToolWindow(QWidget& window, const QWidget* beside = nullptr);

// A show-or-hide menu entry: without check mark it sets one and shows the
// window, with one it clears it and hides the window. Hiding this way is no close.
void ToggleToolWindow(QAction& entry, QWidget& window, const QWidget* beside = nullptr);

// Where a window of frame size `size` first goes beside the frame `anchor` on
// the screen area `screen` (all outer frames): right of it, else below it;
// nothing when neither fits.
std::optional<QPoint> PlaceBeside(const QRect& anchor, QSize size, const QRect& screen);
// The desktop-centred place of a window of frame size `size`, never above or left of 0.
QPoint PlaceCentred(QSize size, const QRect& desktop);
