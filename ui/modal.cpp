// Modal dialogs that leave a clean screen and give the keyboard back.
#include "ui/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QPointer>
#include <QWidget>

int ExecModal(QDialog& dialog) {
    // Just after another dialog has closed, the activation may still be on its
    // way; the dialog's own window had the keyboard then.
    QPointer<QWidget> keyboardOwner = QApplication::activeWindow();
    if (!keyboardOwner && dialog.parentWidget()) keyboardOwner = dialog.parentWidget()->window();
    const int result = dialog.exec();
    for (QCompleter* completer : dialog.findChildren<QCompleter*>())
        if (completer->popup()) completer->popup()->hide();
    if (keyboardOwner && keyboardOwner->isVisible()) keyboardOwner->activateWindow();
    return result;
}
