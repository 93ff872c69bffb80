// The program's five windows, created once in a fixed order, and the application title.
#pragma once

#include <QString>

class QApplication;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

extern TForm1* Form1;  // main window
extern TForm2* Form2;  // turn dialog
extern TForm3* Form3;  // event log
extern TForm4* Form4;  // about window
extern TForm5* Form5;  // 3D view

inline QString ApplicationTitle() { return QStringLiteral("Vardel Cube"); }

// Sets the application title and loads Qt's German translation, so shortcuts
// read "Strg+C" and the standard dialogs speak German.
void PrepareApplication(QApplication& app);

// Form1 first (its creation handler runs before the next window exists), then
// Form2..Form5, all hidden.
void CreateApplicationWindows();
void DestroyApplicationWindows();

// Appends one line to the event log, shown or hidden.
void AddLogLine(const QString& text);
