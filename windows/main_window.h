// The main window: the net, the colour bar, the menus, and the commands the user gives the cube.
#pragma once

#include <memory>

#include <QMainWindow>
#include <array>
#include <functional>

#include "core/cube_check.h"
#include "core/document.h"
#include "core/solver/solver.h"
#include "ui/cursors.h"

class AboutWindow;
class CubeViewWindow;
class DrawGrid;
class EventLogWindow;
class GuideWindow;
class ProgramShortcuts;
class MoveSequenceWindow;
class QAction;
class QCheckBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFileDialog;
class QLabel;
class QMenu;
class QPainter;
class SolutionWindow;
class SmartCubeWindow;
class SolverTablesLoader;
class TurnDialog;

class MainWindow : public QMainWindow, public DocumentObserver {
    Q_OBJECT
public:
    explicit MainWindow(CubeDocument& document);
    ~MainWindow() override;

    // The windows the "Ansicht" and "Hilfe" entries show and hide. They are made
    // after the main window, so they are handed over once they exist. The event
    // log keeps every line from the start; the others are made only when first
    // needed (the first frame does not wait for them): `make` makes them and
    // hands them over.
    void setEventLog(EventLogWindow& eventLog);
    void setToolWindowMaker(std::function<void()> make) { makeToolWindows_ = std::move(make); }
    void setToolWindows(TurnDialog& turnDialog, AboutWindow& about, CubeViewWindow& cubeView);

    // The "Zugfolge" window, handed over like the others, and its menu command.
    void setMoveSequenceWindow(MoveSequenceWindow& moveSequence);
    void toggleMoveSequence();

    CubeDocument& document() const { return document_; }

    // Menu commands
    void clearCube();
    void setSolvedCube();
    void scrambleCube(int level);
    void saveCube();
    void openCube();
    void toggleTurnDialog();
    void toggleEventLog();
    void toggleCubeView();
    void toggleAbout();
    // "Hilfe → Benutzerhandbuch": the guide in a window of its own.
    void showGuide();
    GuideWindow* guideWindow() const { return guide_.get(); }
    // F6 (+1) and Umschalt+F6 (-1): the next or the previous of the program's open windows becomes active.
    void activateNextWindow(int step);
    void undo();
    void redo();

    // The file commands' work once the dialogs have answered.
    void writeCubeFile(const QString& folder, const QString& name);
    void readCubeFile(const QString& folder, const QString& name);
    // Opens the file at `path` as "Öffnen" does once its dialog has answered:
    // the program's file argument.
    void openCubeFile(const QString& path);
    // The two file dialogs are made when first needed: making them costs more
    // than the rest of the start-up.
    void createFileDialogs();
    // How long a load runs before its progress dialog shows (500 ms; tests wait less).
    void setLoadProgressDelay(int milliseconds) { loadProgressDelayMs_ = milliseconds; }

    // Redraws the six face grids at once, never the colour bar.
    void repaintNet();
    // The colour index the colour bar offers now.
    int selectedColour() const;

    DrawGrid* faceGrid(int face) const;
    DrawGrid* colourBar() const { return colourBar_; }
    QCheckBox* paintModeBox() const { return paintMode_; }
    QWidget* clientArea() const { return client_; }
    QLabel* tipsTitle() const { return tipsTitle_; }
    QLabel* tipsLabel() const { return tips_; }
    QLabel* originLabel() const { return origin_; }
    QFileDialog* openDialog() const { return openDialog_; }
    QFileDialog* saveDialog() const { return saveDialog_; }

    QMenu* cubeMenu() const { return cubeMenu_; }
    QMenu* editMenu() const { return editMenu_; }
    QMenu* viewMenu() const { return viewMenu_; }
    QMenu* helpMenu() const { return helpMenu_; }
    QAction* clearAction() const { return clear_; }
    QAction* solvedAction() const { return solved_; }
    QAction* scrambleAction(int level) const { return scramble_.at(static_cast<std::size_t>(level - 1)); }
    QAction* saveAction() const { return save_; }
    QAction* openAction() const { return open_; }
    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }
    QAction* turnDialogAction() const { return showTurnDialog_; }
    QAction* eventLogAction() const { return showEventLog_; }
    QAction* cubeViewAction() const { return showCubeView_; }
    QAction* aboutAction() const { return showAbout_; }
    QAction* guideAction() const { return showGuide_; }
    QAction* quitAction() const { return quit_; }
    QAction* nextWindowAction(int step) const { return step > 0 ? nextWindow_ : previousWindow_; }
    // "Farben als Ziffern": each sticker's colour number written in its cell.
    QAction* colourDigitsAction() const { return colourDigits_; }
    QAction* moveSequenceAction() const { return showMoveSequence_; }
    // "Drehungen zeigen": the 3D view plays every turn as its layer turning.
    QAction* showTurnsAction() const { return showTurns_; }
    // The arrows a face grid shows in turn mode, loaded when the window is made.
    CursorRegistry& arrowCursors() { return cursors_; }


    // ---- "Extras" and "Verdrehen zufällig" (main_window_extras.cpp)
    // The "Lösung" window and the solver's tables it shares with the random-state scramble.
    void setSolutionTools(SolutionWindow& solution, SolverTablesLoader& tables);
    void checkCube();
    void toggleSolution();
    void scrambleRandomState();
    // "Smart-Würfel verbinden …" and its window, handed over like the others.
    void setSmartCubeWindow(SmartCubeWindow& window);
    void toggleSmartCube();
    QAction* smartCubeAction() const { return showSmartCube_; }
    SmartCubeWindow* smartCubeWindow() const { return smartCube_; }
    QMenu* extrasMenu() const { return extrasMenu_; }
    QAction* checkAction() const { return check_; }
    QAction* solutionAction() const { return showSolution_; }
    QAction* randomScrambleAction() const { return randomScramble_; }
    // The cells the "Lösung" window's current stage places, framed in the net.
    void setFramedCells(const std::vector<ShownCell>& cells);
    const std::vector<ShownCell>& framedCells() const { return framed_; }
    SolutionWindow* solutionWindow() const { return solution_; }
    // The random-state scramble's own generator, seeded alike in every run.
    solver::RandomStateDraw& randomStateDraw() { return randomState_; }

    // ---- the cube in and out (main_window_exchange.cpp)
    // "Zustand kopieren": the facelet string to the clipboard; a state without one says why.
    void copyState();
    // "Zustand einfügen": a facelet string or a move sequence from the clipboard, as one step.
    void pasteState();
    // "Züge zum Zustand kopieren": the moves that make the state from solved, to the clipboard.
    void copyMovesToState();
    // A pasted or dropped text taken as a state; a refused one is shown and changes nothing. True if taken.
    bool takeStateText(const QString& text);
    // "Bild speichern …": the net as PNG or SVG.
    void savePicture();
    // The picture's work once the dialog has answered (`scale` for a PNG).
    void writePictureFile(const QString& folder, const QString& name, bool svg, int scale);
    // The net as the window shows it, without the keyboard's mark, at 1, 2 or 4 pixels a pixel.
    QImage netPicture(int scale);
    // The net as vector shapes: a rectangle a sticker, with the lines.
    QByteArray netSvg() const;
    // The net's place in the client area: the six face grids' bounding box.
    QRect netRect() const;
    QAction* copyStateAction() const { return copyState_; }
    QAction* pasteStateAction() const { return pasteState_; }
    QAction* copyMovesAction() const { return copyMoves_; }
    QAction* savePictureAction() const { return savePicture_; }
    QFileDialog* pictureDialog() const { return pictureDialog_; }

    void documentChanged(const DocumentChange& change) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Waits for the solver's tables with a cancellable progress dialog; true once they are ready.
    bool waitForSolverTables();
    // The check's message, a mistake pinned on its piece when the tables are at hand.
    QString checkMessage(const CheckResult& result) const;
    // A warning box of the exchange commands.
    void showStateMessage(const QString& text);
    void buildControls();
    void buildMenus();
    void buildExtrasMenu();
    QAction* addEntry(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                      void (MainWindow::*handler)());
    // The undo and redo entries' texts and enabled state from the document's history.
    void updateHistoryEntries();
    void drawFaceCell(DrawGrid& grid, int x, int y, QPainter& painter, const QRect& rect);
    void drawColourBarCell(int x, int y, QPainter& painter, const QRect& rect);
    void pressOnFace(DrawGrid& grid, Qt::MouseButtons held, Qt::KeyboardModifiers mods, QPoint client);
    // A press on a cell, by the mouse or by Space or Enter (as a left press): paint or turn.
    void pressOnCell(DrawGrid& grid, int x, int y, Qt::MouseButtons held, Qt::KeyboardModifiers mods);
    QString faceCellName(int face, int x, int y) const;
    void buildColourKeys();
    void hoverOnFace(DrawGrid& grid, Qt::KeyboardModifiers mods, QPoint client);
    // A letter key in turn mode, wherever it was pressed in this window: the move of its notation. True if it turned.
    bool keyOnFace(const QKeyEvent& event);

    // Tells a screen reader what a change did: the step, the turn, the focused cell's new colour.
    void announceChange(const DocumentChange& change);

    // Makes the tool windows the first time one is needed.
    void makeToolWindows();

    CubeDocument& document_;
    std::function<void()> makeToolWindows_;
    CursorRegistry cursors_;
    ProgramShortcuts* shortcuts_ = nullptr;
    TurnDialog* turnDialog_ = nullptr;
    EventLogWindow* eventLog_ = nullptr;
    AboutWindow* about_ = nullptr;
    CubeViewWindow* cubeView_ = nullptr;
    MoveSequenceWindow* moveSequence_ = nullptr;

    QWidget* client_ = nullptr;  // the 436 x 371 area below the menu bar
    std::array<DrawGrid*, 6> faces_{};
    DrawGrid* colourBar_ = nullptr;
    QCheckBox* paintMode_ = nullptr;
    QLabel* tipsTitle_ = nullptr;
    QLabel* tips_ = nullptr;
    QLabel* origin_ = nullptr;
    QFileDialog* openDialog_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    int loadProgressDelayMs_ = 500;
    CubeFaces announced_{};  // the stickers as the last announcement left them
    QString spokenMove_;  // a letter key's move, said as typed ("x" rather than its three slices)

    QMenu* cubeMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* clear_ = nullptr;
    QAction* solved_ = nullptr;
    std::array<QAction*, 3> scramble_{};
    QAction* save_ = nullptr;
    QAction* open_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* showTurnDialog_ = nullptr;
    QAction* showEventLog_ = nullptr;
    QAction* showCubeView_ = nullptr;
    QAction* showAbout_ = nullptr;
    QAction* showGuide_ = nullptr;
    QAction* quit_ = nullptr;
    QAction* nextWindow_ = nullptr;
    QAction* previousWindow_ = nullptr;
    std::unique_ptr<GuideWindow> guide_;
    QAction* colourDigits_ = nullptr;
    QAction* showMoveSequence_ = nullptr;
    QAction* showTurns_ = nullptr;
    QAction* copyState_ = nullptr;
    QAction* pasteState_ = nullptr;
    QAction* copyMoves_ = nullptr;
    QAction* savePicture_ = nullptr;
    QFileDialog* pictureDialog_ = nullptr;

    // "Extras" and "Verdrehen zufällig"
    static constexpr std::uint64_t kRandomStateSeed = 1;
    SolutionWindow* solution_ = nullptr;
    SolverTablesLoader* solverTables_ = nullptr;
    solver::RandomStateDraw randomState_{kRandomStateSeed};
    QMenu* extrasMenu_ = nullptr;
    QAction* check_ = nullptr;
    QAction* showSolution_ = nullptr;
    QAction* randomScramble_ = nullptr;
    QAction* showSmartCube_ = nullptr;
    SmartCubeWindow* smartCube_ = nullptr;
    std::vector<ShownCell> framed_;
};

// The face number of a face grid: the digit after "cubes" in its name.
int FaceOfGrid(const QWidget& grid);
