// Tool windows are hidden, never destroyed, and keep their place once shown.
#include "ui/tool_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "ui/accessibility.h"

namespace {

// Qt's xcb platform reads extra window types from this property of the
// window; 0x8 is its "toolbar" type.
const char* const kXcbWindowTypes = "_q_xcb_wm_window_type";
constexpr int kXcbToolbarType = 0x8;

// The title bar's buttons as the managers read them. Qt asks for a window
// menu button beside the close button (xfwm4 draws one); it is left out here.
// Openbox takes a title bar's buttons from the window type and not from the
// Motif hints, and gives a utility window a minimise button; as a toolbar
// (named first, so managers that know it take it) the window keeps only its
// close button there. Other managers still read the utility type Qt names after it.
void SetTitleBarHints(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || window.property("hinted").toBool()) return;
    window.setProperty("hinted", true);
    window.winId();
    QWindow* handle = window.windowHandle();
    if (!handle) return;
    handle->setProperty(kXcbWindowTypes, kXcbToolbarType);
    // Qt writes the window's types and Motif hints again only when its flags change.
    const Qt::WindowFlags flags = handle->flags();
    handle->setFlags(flags | Qt::WindowSystemMenuHint);
    handle->setFlags(flags & ~Qt::WindowSystemMenuHint);
}

// The first control in the window's tab order that takes the keyboard.
QWidget* FirstControl(QWidget& window) {
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
        if (w->window() != &window || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (w->isEnabled() && w->isVisibleTo(&window)) return w;
    }
    return nullptr;
}

}  // namespace

void MakeToolWindow(QWidget& window, QSize client) {
    window.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    window.setFixedSize(client);
    // A window to screen readers, as the main window is, not a nameless piece of one.
    SetAccessibleRole(window, QAccessible::Window);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    escape->setObjectName("closeByEscape");
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, &window, &QWidget::close);
}

QPoint PlaceCentred(QSize size, const QRect& desktop) {
    return {std::max(0, (desktop.width() - size.width()) / 2), std::max(0, (desktop.height() - size.height()) / 2)};
}

std::optional<QPoint> PlaceBeside(const QRect& anchor, QSize size, const QRect& screen) {
    const QPoint right(anchor.right() + 1, anchor.top());
    if (QRect(right, size).right() <= screen.right() && right.y() + size.height() - 1 <= screen.bottom()) return right;
    const QPoint below(anchor.left(), anchor.bottom() + 1);
    if (QRect(below, size).bottom() <= screen.bottom() && below.x() + size.width() - 1 <= screen.right()) return below;
    return std::nullopt;
}

void PresentToolWindow(QWidget& window) {
    SetTitleBarHints(window);
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    if (QWidget* first = FirstControl(window)) first->setFocus(Qt::ActiveWindowFocusReason);
}

void ShowToolWindow(QWidget& window, const QWidget* beside) {
    if (!window.property("placed").toBool()) {
        window.setProperty("placed", true);
        const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        const QSize size = window.frameGeometry().size();
        std::optional<QPoint> place;
        if (beside && beside->isVisible()) {
            // Before its first show the window's frame is not known yet; the
            // anchor's frame is as wide.
            const QSize frame = beside->frameGeometry().size() - beside->geometry().size();
            place = PlaceBeside(beside->frameGeometry(), size + frame, screen->availableGeometry());
        }
        window.move(place ? *place : PlaceCentred(size, screen->geometry()));
    }
    PresentToolWindow(window);
}

void ToggleToolWindow(QAction& entry, QWidget& window, const QWidget* beside) {
    // Qt has already flipped a checkable entry when it reports the click.
    if (entry.isChecked())
        ShowToolWindow(window, beside);
    else
        window.hide();
}
