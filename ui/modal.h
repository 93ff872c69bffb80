// Running a modal dialog or message box so that nothing of it outlives it.
#pragma once

class QDialog;

// Runs `dialog` modally and returns its result. Afterwards no popup of it (a
// file dialog's completion list stays mapped otherwise) is left on screen, and
// the window that had the keyboard before gets it back, with or without a
// window manager to hand it over.
int ExecModal(QDialog& dialog);
