// Tool windows are hidden, never destroyed, and keep their place once shown.
#include "ui/tool_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "ui/accessibility.h"

void MakeToolWindow(QWidget& window, QSize client) {
    window.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    window.setFixedSize(client);
    // A window to screen readers, as the main window is, not a nameless piece of one.
    SetAccessibleRole(window, QAccessible::Window);
}

void ShowToolWindow(QWidget& window) {
    if (!window.property("placed").toBool()) {
        window.setProperty("placed", true);
        const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        const QRect desktop = screen->geometry();
        const QSize size = window.frameGeometry().size();
        window.move(std::max(0, (desktop.width() - size.width()) / 2), std::max(0, (desktop.height() - size.height()) / 2));
    }
    window.show();
}

void ToggleToolWindow(QAction& entry, QWidget& window) {
    // Qt has already flipped a checkable entry when it reports the click.
    if (entry.isChecked())
        ShowToolWindow(window);
    else
        window.hide();
}
