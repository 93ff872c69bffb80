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

// The area no window the program places covers while it has another place: the main window's net.
void SetAreaKeptFree(QWidget* area);

// Shows a window as PresentToolWindow does. The first time it is placed:
// centred on the desktop, or, given `beside`, where it covers none of the
// program's shown windows and lies wholly on the screen, as near the right of
// `beside` as that allows (the rule of PlaceWindow). Afterwards it appears
// where it was last.
void ShowToolWindow(QWidget& window, const QWidget* beside = nullptr);

// Moves a window not yet shown to where ShowToolWindow puts one beside `beside`.
void PlaceAmongShownWindows(QWidget& window, const QWidget& beside);

// Before its first show a window with a fixed place of its own is moved, by
// as little as needed, onto the screen if it would reach past the edge.
void KeepOnScreenAtFirstShow(QWidget& window);

// A show-or-hide menu entry: without check mark it sets one and shows the
// window, with one it clears it and hides the window. Hiding this way is no
// close. A minimised window comes back instead of hiding, keeping its mark.
void ToggleToolWindow(QAction& entry, QWidget& window, const QWidget* beside = nullptr);

// The desktop-centred place of a window of frame size `size`, never above or left of 0.
QPoint PlaceCentred(QSize size, const QRect& desktop);
