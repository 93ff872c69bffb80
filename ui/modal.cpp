// Modal dialogs that open on top, leave a clean screen and give the keyboard back.
#include "ui/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QTimer>
#include <QWidget>

void PrepareModal(QDialog& dialog) {
    if (!(dialog.windowFlags() & Qt::WindowStaysOnTopHint)) dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

namespace {

void Activate(QWidget* window, QWidget* focus) {
    if (!window || !window->isVisible() || window->isMinimized()) return;
    window->raise();
    window->activateWindow();
    if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace

KeyboardReturn::KeyboardReturn(QWidget* fallback) {
    // Just after another dialog has closed, the activation may still be on its
    // way; the fallback's window had the keyboard then.
    owner_ = QApplication::activeWindow();
    if (!owner_ && fallback) owner_ = fallback->window();
    if (owner_) focus_ = owner_->focusWidget();
}

KeyboardReturn::~KeyboardReturn() {
    if (!owner_) return;
    Activate(owner_, focus_);
    // A window manager hands the keyboard on when the dialog's window goes, and
    // may hand it to none of ours (or a screen reader's events may delay the
    // activation past it). If nobody of the program has it a moment later, the
    // owner takes it again; a window the user has chosen meanwhile keeps it.
    const QPointer<QWidget> owner = owner_;
    const QPointer<QWidget> focus = focus_;
    for (const int ms : {150, 500}) {
        QTimer::singleShot(ms, owner, [owner, focus] {
            if (QApplication::activeModalWidget() || QApplication::activeWindow()) return;
            Activate(owner, focus);
        });
    }
}

int ExecModal(QDialog& dialog) {
    const KeyboardReturn keyboard(dialog.parentWidget());
    PrepareModal(dialog);
    const int result = dialog.exec();
    for (QCompleter* completer : dialog.findChildren<QCompleter*>())
        if (completer->popup()) completer->popup()->hide();
    return result;
}
