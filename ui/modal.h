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

// The window that takes the keyboard when the one that had it is gone (the main window).
void SetKeyboardHome(QWidget* window);

// Gives the keyboard to the home window when none of the program's windows
// has it and the X server has it on no window (no window manager hands it on
// when a focused window goes): at once and again a moment later.
void KeepKeyboardAtHome();

// Notes which window has the keyboard and gives it back when it goes out of
// scope: activated again, and again a little later if the window manager has
// handed the keyboard elsewhere meanwhile.
//
// One made while another lives belongs to it: it gives nothing back itself,
// and the outer one gives the keyboard back to the window it noted, which had
// it before the first dialog of a command. So a dialog after a dialog (a
// file dialog, then the load's progress, a success message or an error box)
// returns the keyboard to where it was before the command, not to whichever
// window was left active, or to none, between the two.
class KeyboardReturn {
public:
    enum class Give {
        Always,       // when it goes out of scope
        AfterDialog,  // only if a dialog ran meanwhile: a command may show a window that keeps it
    };
    // `fallback`'s window takes the keyboard when none of the program's windows has it now.
    explicit KeyboardReturn(QWidget* fallback = nullptr, Give give = Give::Always);
    ~KeyboardReturn();
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

    QWidget* owner() const { return owner_; }

private:
    KeyboardReturn* outer_ = nullptr;
    Give give_;
    bool dialogRan_ = false;
    QPointer<QWidget> owner_;
    QPointer<QWidget> focus_;
};

// Runs `dialog` modally, above every window of the program, and returns its
// result. Afterwards no popup of it (a file dialog's completion list stays
// mapped otherwise) is left on screen, and the window and control that had the
// keyboard before get it back, with or without a window manager to hand it over.
int ExecModal(QDialog& dialog);
