// The screen-wide registry of custom cursors by number, and loading the arrow cursors.
#pragma once

#include <QCursor>
#include <QString>

// Registers the six arrow cursors from the folder "cursors" inside `folder`
// (the executable's folder by default). A missing or unreadable file is silent.
void LoadArrowCursors(const QString& folder = QString());

// The cursor registered under a number; the standard arrow where there is none.
QCursor RegisteredCursor(int number);
