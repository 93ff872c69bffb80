// Mouse turn gestures and arrow cursors: which turn a press makes and which arrow a cell shows.
#pragma once

#include "model/turns.h"

// The turn a press on displayed cell (x, y) of a face's grid makes. The pressed
// button counts as held; the middle button wins over the right one.
Turn GestureFor(int face, int x, int y, bool shift, bool ctrl, bool rightHeld, bool middleHeld);

// The arrow class 1..6 shown at cell (x, y); Ctrl gives the opposite arrow.
int ArrowClassFor(int x, int y, bool shift, bool ctrl);

// The cursor number registered for an arrow class.
int ArrowCursorNumber(int arrowClass);
