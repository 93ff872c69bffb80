// Running a modal dialog or message box so that nothing of it outlives it.
#pragma once

#include <QPointer>

class QDialog;
class QWidget;

// Makes a modal dialog open above every window of the program, as a dialog of
// `owner`'s window, the one that has the keyboard: the tool windows stay above
// all others, and a window manager stacks a plain dialog below them, where it
// would look like a frozen program.
void PrepareModal(QDialog& dialog, QWidget* owner);

// Notes which window has the keyboard and gives it back when it goes out of
// scope: activated again, and again a little later if the window manager has
// handed the keyboard elsewhere meanwhile.
class KeyboardReturn {
public:
    // `fallback`'s window takes the keyboard when none of the program's windows has it now.
    explicit KeyboardReturn(QWidget* fallback = nullptr);
    ~KeyboardReturn();
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

    QWidget* owner() const { return owner_; }

private:
    QPointer<QWidget> owner_;
    QPointer<QWidget> focus_;
};

// Runs `dialog` modally, above every window of the program, and returns its
// result. Afterwards no popup of it (a file dialog's completion list stays
// mapped otherwise) is left on screen, and the window and control that had the
// keyboard before get it back, with or without a window manager to hand it over.
int ExecModal(QDialog& dialog);
