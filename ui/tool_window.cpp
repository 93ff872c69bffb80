// Tool windows are hidden, never destroyed, and keep their place once shown.
#include "ui/tool_window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "core/window_place.h"
#include "ui/accessibility.h"
#include "ui/modal.h"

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

// When one of the program's windows hides, the keyboard must not be left on
// no window at all, as it is without a window manager.
class KeyboardAfterHide : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched == parent()) KeepKeyboardAtHome();
        return false;
    }
};

QPointer<QWidget> keptFree;

Area AreaOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// The frame a window not yet shown will get: as wide as that of a shown window of ours.
QSize FrameMargins(const QWidget& window, const QWidget* reference) {
    if (window.isVisible() || window.property("shownOnce").toBool())
        return window.frameGeometry().size() - window.geometry().size();
    if (reference && reference->isVisible()) return reference->frameGeometry().size() - reference->geometry().size();
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w != &window && w->isVisible() && (type == Qt::Window || type == Qt::Tool || type == Qt::Dialog))
            return w->frameGeometry().size() - w->geometry().size();
    }
    return {};
}

// The outer frame the window will have at its position now.
QRect OuterFrame(const QWidget& window, const QWidget* reference) {
    if (window.isVisible()) return window.frameGeometry();
    const QSize margins = FrameMargins(window, reference);
    return {window.pos(), window.size() + margins};
}

QRect ScreenArea(const QWidget& window, const QWidget* reference) {
    const QScreen* screen = reference && reference->screen() ? reference->screen() : window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

// The frames of the program's windows on screen now, but `window`'s own.
std::vector<Area> ShownWindows(const QWidget& window) {
    std::vector<Area> shown;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &window || !w->isVisible() || w->isMinimized()) continue;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Tool && type != Qt::Dialog) continue;
        shown.push_back(AreaOf(w->frameGeometry()));
    }
    return shown;
}

}  // namespace

void SetAreaKeptFree(QWidget* area) { keptFree = area; }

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
    window.installEventFilter(new KeyboardAfterHide(&window));
}

QPoint PlaceCentred(QSize size, const QRect& desktop) {
    return {std::max(0, (desktop.width() - size.width()) / 2), std::max(0, (desktop.height() - size.height()) / 2)};
}

void PlaceAmongShownWindows(QWidget& window, const QWidget& beside) {
    const QSize size = OuterFrame(window, &beside).size();
    const QRect anchor = beside.frameGeometry();
    std::optional<Area> net;
    if (keptFree && keptFree->isVisible()) net = AreaOf(QRect(keptFree->mapToGlobal(QPoint(0, 0)), keptFree->size()));
    const Spot at = PlaceWindow({AreaOf(ScreenArea(window, &beside)), size.width(), size.height(), ShownWindows(window),
                                 net, Spot{anchor.x() + anchor.width(), anchor.y()}});
    window.move(at.x, at.y);
}

void KeepOnScreenAtFirstShow(QWidget& window) {
    if (window.property("shownOnce").toBool()) return;
    const QRect frame = OuterFrame(window, nullptr);
    const Spot at = KeepOnScreen(AreaOf(frame), AreaOf(ScreenArea(window, nullptr)));
    if (QPoint(at.x, at.y) != frame.topLeft()) window.move(at.x, at.y);
}

void PresentToolWindow(QWidget& window) {
    SetTitleBarHints(window);
    window.setProperty("shownOnce", true);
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
        if (beside && beside->isVisible()) {
            PlaceAmongShownWindows(window, *beside);
        } else {
            window.move(PlaceCentred(window.frameGeometry().size(), screen->geometry()));
            KeepOnScreenAtFirstShow(window);
        }
    }
    PresentToolWindow(window);
}

void ToggleToolWindow(QAction& entry, QWidget& window, const QWidget* beside) {
    // Qt has already flipped a checkable entry when it reports the click. A
    // minimised window is out of sight: the first press brings it back.
    if (!entry.isChecked() && window.isVisible() && window.isMinimized()) entry.setChecked(true);
    if (entry.isChecked())
        ShowToolWindow(window, beside);
    else
        window.hide();
}
