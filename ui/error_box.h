// The one guard around every command: an error it raises is shown in the error box.
#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QPushButton;

// The box's text: the message, with a full stop after it unless its last
// character's code is "." or below.
QString ErrorBoxText(const QString& message);

// Runs a command; a raised error ends it and is shown in a box captioned with
// the application title, with a stop icon and an OK button.
void RunGuarded(const std::function<void()>& command);

// The OK button every message box of the program has: the standard one, captioned "OK",
// the default and the escape button, so that each box's button looks alike (a desktop
// that gives standard buttons an icon gives it to all of them).
QPushButton* AddOkButton(QMessageBox& box);
