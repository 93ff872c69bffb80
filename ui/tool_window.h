// What the three tool windows and the 3D view share: border, staying on top, first placement.
#pragma once

#include <QSize>

class QAction;
class QWidget;

// A small title bar with only a close button, fixed client size, always on top.
void MakeToolWindow(QWidget& window, QSize client);

// Shows a window; the first time it is centred on the desktop, afterwards it
// appears where it was last.
void ShowToolWindow(QWidget& window);

// A show-or-hide menu entry: without check mark it sets one and shows the
// window, with one it clears it and hides the window. Hiding this way is no close.
void ToggleToolWindow(QAction& entry, QWidget& window);
