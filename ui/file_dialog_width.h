// Qt's file dialog, opened wide enough that its list's columns show whole texts.
#pragma once

class QFileDialog;

// Qt opens its dialog at a width where the list's "Typ" and "Änderungsdatum" columns
// read "Ver…nis" and "3 Jan 2…2:25:14". At each showing, and whenever a folder's list
// has loaded, the size, type and date columns grow to their longest text (of that folder
// and of samples in the user's locale), the name keeps a fair share, and the dialog
// widens to hold them, as far as the screen allows. The user can still resize it all.
void OpenWideEnough(QFileDialog& dialog);
