// Shared test fixture pieces for the window tests: the five windows, pixels, modal answers.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DrawGrid;

// Creates the five windows as the program does, and destroys them on scope exit.
class AppWindows {
public:
    AppWindows();
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;
};

// Starts as the program does: German translation, the five windows, the main
// window shown and exposed. Null when the main window never showed.
std::unique_ptr<AppWindows> StartedWindows();

// The display colour of a colour index 0..6.
QColor Palette(int index);

// The lines of the event log's memo.
QStringList LogLines();

// The colour of a pixel of a widget as it draws itself now.
QColor PixelOf(QWidget* widget, QPoint at);

// The colour a face grid shows at cell (x, y), read from its drawn pixels.
QColor CellColour(DrawGrid* grid, int x, int y);

// A press on cell (x, y) of a grid, in widget coordinates at the cell's middle.
QPoint CellCentre(DrawGrid* grid, int x, int y);

// Runs `answer` on the next modal window that appears (a message box or a
// dialog), from a timer, while `action` waits in it. Returns false if none appeared.
bool AnswerModal(const std::function<void()>& action, const std::function<void(QWidget*)>& answer, int timeoutMs = 5000);
