// The main window: the net, the colour bar, the menus, and the commands that change the cube.
#pragma once

#include <QMainWindow>
#include <array>
#include <cstdint>

#include "core/cube.h"
#include "core/turns.h"

class DrawGrid;
class QAction;
class QCheckBox;
class QFileDialog;
class QLabel;
class QMenu;
class QPainter;
class QTimer;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // The cube's stickers: one value for the whole run.
    CubeFaces Cube;
    // The scramble's generator; never reseeded, so every run scrambles alike.
    RandomDraw Random;

    QWidget* client = nullptr;  // the 436 x 371 area below the menu bar
    DrawGrid* cubes1 = nullptr;
    DrawGrid* cubes2 = nullptr;
    DrawGrid* cubes3 = nullptr;
    DrawGrid* cubes4 = nullptr;
    DrawGrid* cubes5 = nullptr;
    DrawGrid* cubes6 = nullptr;
    DrawGrid* colorbar = nullptr;
    QCheckBox* set_color = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QTimer* Timer1 = nullptr;
    QFileDialog* opendlg = nullptr;
    QFileDialog* savedlg = nullptr;

    QMenu* Datei1 = nullptr;
    QMenu* Ansicht1 = nullptr;
    QMenu* Hilfe = nullptr;
    QAction* leeren1 = nullptr;
    QAction* aufStanderdsetzten1 = nullptr;
    QAction* Verdrehen1 = nullptr;
    QAction* verdrehen2 = nullptr;
    QAction* verdrehen3 = nullptr;
    QAction* N1 = nullptr;
    QAction* Speichern1 = nullptr;
    QAction* Laden1 = nullptr;
    QAction* Control1 = nullptr;
    QAction* Ereignislogeinblenden1 = nullptr;
    QAction* N3DAnsicht1 = nullptr;
    QAction* ber1 = nullptr;

    DrawGrid* FaceGrid(int face) const;

    // Commands
    void SetStandardCube();
    void ClearCube();
    void TurnSlice(std::int32_t dimension, std::int32_t column, std::int32_t distance, std::uint8_t direction);
    void ScrambleCube(int level);
    void RepaintNet();
    void WriteCubeFile(const QString& folder, const QString& name);
    void ReadCubeFile(const QString& folder, const QString& name);

    // Menu handlers
    void leeren1Click();
    void aufStanderdsetzten1Click();
    void Verdrehen1Click(QAction* sender);
    void Speichern1Click();
    void Laden1Click();
    void Control1Click();
    void Ereignislogeinblenden1Click();
    void N3DAnsicht1Click();
    void ber1Click();
    void Timer1Timer();

    // Grid handlers, shared by the six face grids
    void cubes3DrawCell(DrawGrid& grid, int x, int y, QPainter& painter, const QRect& rect);
    void colorbarDrawCell(DrawGrid& grid, int x, int y, QPainter& painter, const QRect& rect);
    void cubes3MouseDown(DrawGrid& grid, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers mods,
                         QPoint client);
    void cubes3MouseMove(DrawGrid& grid, Qt::MouseButtons held, Qt::KeyboardModifiers mods, QPoint client);

    // The two file dialogs are made when first needed: making them costs more
    // than the rest of the start-up.
    void CreateFileDialogs();

    // The colour index the colour bar offers now.
    int SelectedColour() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void BuildControls();
    void BuildMenus();
    QAction* AddEntry(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                      void (TForm1::*handler)());
};

// The face number of a face grid: the digit after "cubes" in its name.
int FaceOfGrid(const QWidget& grid);
