// The program's title: the main window's caption and the caption of its message boxes.
#pragma once

#include <QString>

inline QString ApplicationTitle() { return QStringLiteral("Vardel Cube"); }
