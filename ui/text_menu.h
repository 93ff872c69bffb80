// The context menu of a text field whose Strg+C, Strg+A, Strg+Z and Strg+Y belong to the cube.
#pragma once

class QPlainTextEdit;

// Qt's own menu, less its undo and redo of the text (the keys it names undo and redo the cube)
// and less the keys it names for copying and selecting all (they empty the cube and show the 3D view).
void UseCubeKeysMenu(QPlainTextEdit& field);
