// Gesture and arrow tables.
#include "netview/gestures.h"

// Returns the same turn, arrow class and cursor number for every input.
Turn GestureFor(int, int, int, bool, bool, bool, bool) { return {1, 1, 1, 0}; }
int ArrowClassFor(int, int, bool, bool) { return 1; }
int ArrowCursorNumber(int) { return 3; }
