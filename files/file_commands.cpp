// The save and open commands with their dialogs and message boxes.
#include <QFileDialog>

#include "app/main_window.h"

void TForm1::CreateFileDialogs() {}
void TForm1::Speichern1Click() {}
void TForm1::Laden1Click() {}
void TForm1::WriteCubeFile(const QString&, const QString&) {}
void TForm1::ReadCubeFile(const QString&, const QString&) {}
