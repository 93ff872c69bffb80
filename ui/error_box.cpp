// Errors end the command that raised them and never the program.
#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <exception>

#include "ui/application_title.h"
#include "ui/modal.h"

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + '.';
    return message;
}

void RunGuarded(const std::function<void()>& command) {
    // Noted before the command's first dialog: after its last one, or after
    // the error box, the keyboard is back in the window and control that had it.
    const KeyboardReturn keyboard(nullptr, KeyboardReturn::Give::AfterDialog);
    QString message;
    try {
        command();
        return;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(message), QMessageBox::NoButton,
                    keyboard.owner());
    box.setObjectName("ErrorBox");
    AddOkButton(box);
    ExecModal(box);
}

QPushButton* AddOkButton(QMessageBox& box) {
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    return ok;
}
