// The wiring of a run: the one document and the five windows, made in a fixed order.
#pragma once

#include <memory>

#include "core/document.h"

class AboutWindow;
class CubeViewWindow;
class EventLogWindow;
class MainWindow;
class MoveSequenceWindow;
class QApplication;
class SolutionWindow;
class SolverTablesLoader;
class TurnDialog;

// Sets the application title and loads Qt's German translation, so shortcuts
// read "Strg+C" and the standard dialogs speak German.
void PrepareApplication(QApplication& app);

// The document first, then the main window (Form1), then Form2..Form5, all
// hidden; the tool windows end before the main window, the document last.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    CubeDocument& document() { return document_; }
    MainWindow& mainWindow() { return *main_; }
    TurnDialog& turnDialog() { return *turnDialog_; }
    EventLogWindow& eventLog() { return *eventLog_; }
    AboutWindow& about() { return *about_; }
    CubeViewWindow& cubeView() { return *cubeView_; }
    MoveSequenceWindow& moveSequence() { return *moveSequence_; }
    SolverTablesLoader& solverTables() { return *solverTables_; }
    SolutionWindow& solution() { return *solution_; }

private:
    CubeDocument document_;
    // Shared by the "Lösung" window and the random-state scramble; outlives both.
    std::unique_ptr<SolverTablesLoader> solverTables_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<TurnDialog> turnDialog_;
    std::unique_ptr<EventLogWindow> eventLog_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<CubeViewWindow> cubeView_;
    std::unique_ptr<MoveSequenceWindow> moveSequence_;  // Form6, made after the five
    std::unique_ptr<SolutionWindow> solution_;
};
