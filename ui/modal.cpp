// Modal dialogs that open on top, leave a clean screen and give the keyboard back.
#include "ui/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>

void PrepareModal(QDialog& dialog, QWidget* owner) {
    if (!(dialog.windowFlags() & Qt::WindowStaysOnTopHint)) dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!owner || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    // A window manager keeps a dialog above the window it belongs to and hands
    // that window the keyboard when the dialog goes. A dialog of the main
    // window would lie beneath the tool windows (openbox keeps them above every
    // other window of the program, even a newer dialog), so it belongs to the
    // whole program, as they do. A dialog opened from a tool window belongs to
    // it: openbox maps a dialog of another window than the focused one beneath that.
    QWidget* window = owner->window();
    const bool tool = window->windowFlags() & Qt::WindowStaysOnTopHint;
    dialog.winId();
    if (tool) window->winId();
    if (QWindow* handle = dialog.windowHandle()) handle->setTransientParent(tool ? window->windowHandle() : nullptr);
}

namespace {

void Activate(QWidget* window, QWidget* focus) {
    if (!window || !window->isVisible() || window->isMinimized()) return;
    window->raise();
    window->activateWindow();
    // When the window system's activation came while a popup was open, Qt
    // has the window as its focus window but no active window, and asking
    // the window manager again brings no new activation: the window has the
    // keyboard already. Qt's widgets are told what its windows know.
    if (QGuiApplication::focusWindow() == window->windowHandle() && QApplication::activeWindow() != window &&
        !QApplication::activePopupWidget())
        QApplication::setActiveWindow(window);
    if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
}

// Notes whether a key or mouse button is pressed anywhere in the program while it lives.
class UserInputWatch : public QObject {
public:
    explicit UserInputWatch(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }
    ~UserInputWatch() override { qApp->removeEventFilter(this); }
    bool acted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) acted = true;
        return false;
    }
};

// Whether the X server's input focus is on the window. Qt may still count a
// window as active that the window manager has just passed over: xfwm4 hands
// the keyboard to the main window after our own request for the owner.
bool HoldsServerFocus(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window.windowHandle()) return true;
    xcb_connection_t* connection = x11->connection();
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (!reply) return true;
    const bool held = reply->focus == static_cast<xcb_window_t>(window.winId());
    std::free(reply);
    return held;
}

}  // namespace

namespace {

QPointer<QWidget> home;
KeyboardReturn* innermost = nullptr;

bool Shown(const QWidget* window) { return window && window->isVisible() && !window->isMinimized(); }

// Whether the X server's input focus is on no window of any client: none, the
// pointer's window or the root, where it falls when a focused window goes
// without a window manager to hand it on.
bool ServerFocusOnNoWindow() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (!reply) return false;
    const xcb_window_t focus = reply->focus;
    std::free(reply);
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT) return true;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem; xcb_screen_next(&roots))
        if (roots.data->root == focus) return true;
    return false;
}

}  // namespace

void SetKeyboardHome(QWidget* window) { home = window; }

void KeepKeyboardAtHome() {
    const auto check = [] {
        if (!Shown(home) || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
        if (QApplication::activeWindow() || !ServerFocusOnNoWindow()) return;
        Activate(home, home->focusWidget());
    };
    QTimer::singleShot(0, home, check);
    QTimer::singleShot(300, home, check);
}

KeyboardReturn::KeyboardReturn(QWidget* fallback, Give give) : outer_(innermost), give_(give) {
    innermost = this;
    if (outer_) {
        owner_ = outer_->owner_;
        focus_ = outer_->focus_;
        return;
    }
    // Just after another dialog has closed, the activation may still be on its
    // way; the fallback's window had the keyboard then.
    owner_ = QApplication::activeWindow();
    if (!owner_ && fallback) owner_ = fallback->window();
    if (!owner_) owner_ = home;
    if (owner_) focus_ = owner_->focusWidget();
}

KeyboardReturn::~KeyboardReturn() {
    innermost = outer_;
    if (outer_) {
        if (give_ == Give::Always || dialogRan_) outer_->dialogRan_ = true;
        return;
    }
    if (give_ == Give::AfterDialog && !dialogRan_) return;
    // A window closed meanwhile (the dialog's command hid it): the keyboard goes home.
    if (!Shown(owner_) && Shown(home)) {
        owner_ = home;
        focus_ = home->focusWidget();
    }
    if (!owner_) return;
    Activate(owner_, focus_);
    // A window manager hands the keyboard on when the dialog's window goes, and
    // may do so after the request above (xfwm4 gives it to the main window, while
    // Qt still counts the owner active), or to none of ours (a screen reader's events can delay
    // the activation past it). So the owner asks again a moment later, unless
    // the user has clicked or typed in the program meanwhile.
    auto* watch = new UserInputWatch(owner_);
    const QPointer<QWidget> owner = owner_;
    const QPointer<QWidget> focus = focus_;
    const auto handedElsewhere = [watch, owner] {
        return owner && !watch->acted && !QApplication::activeModalWidget() &&
               (QApplication::activeWindow() != owner || !HoldsServerFocus(*owner));
    };
    for (const int ms : {150, 500}) {
        QTimer::singleShot(ms, watch, [owner, focus, handedElsewhere] {
            if (handedElsewhere()) Activate(owner, focus);
        });
    }
    QTimer::singleShot(600, watch, &QObject::deleteLater);
}

namespace {

// Closes the dialog's completion lists when it hides, before any
// window system event of its going is read. A file dialog's completion list
// stays open, holding the keyboard grab, when Return accepts the path; while a
// popup is open Qt takes the window that gets the keyboard after the dialog as
// its focus window but leaves the program without an active window, and the
// popup's own closing does not make up for it: no key would reach the window
// the user returns to, though the window manager shows it active.
class PopupCloser : public QObject {
public:
    explicit PopupCloser(QDialog& dialog) : dialog_(&dialog) { dialog.installEventFilter(this); }
    ~PopupCloser() override {
        if (dialog_) dialog_->removeEventFilter(this);
    }
    PopupCloser(const PopupCloser&) = delete;
    PopupCloser& operator=(const PopupCloser&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Hide) CloseOwnPopups();
        return false;
    }

private:
    void CloseOwnPopups() {
        for (QCompleter* completer : dialog_->findChildren<QCompleter*>())
            if (completer->popup() && completer->popup()->isVisible()) completer->popup()->hide();
    }

    QPointer<QDialog> dialog_;
};

}  // namespace

int ExecModal(QDialog& dialog) {
    const KeyboardReturn keyboard(dialog.parentWidget());
    PrepareModal(dialog, keyboard.owner());
    const PopupCloser popups(dialog);
    return dialog.exec();
}
