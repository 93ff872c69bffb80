// Errors end the command that raised them and never the program.
#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <exception>

#include "ui/application_title.h"

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + '.';
    return message;
}

void RunGuarded(const std::function<void()>& command) {
    QString message;
    try {
        command();
        return;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName("ErrorBox");
    box.button(QMessageBox::Ok)->setText("OK");
    box.exec();
}
