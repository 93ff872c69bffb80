// The main window's controls, menus and the commands that set, clear and turn the cube.
#include "windows/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

#include "windows/about_window.h"
#include "app/application.h"
#include "ui/colours.h"
#include "ui/error_box.h"
#include "ui/fonts.h"
#include "windows/event_log_window.h"
#include "ui/tool_window.h"
#include "windows/turn_dialog.h"
#include "ui/cursors.h"
#include "ui/draw_grid.h"
#include "core/gestures.h"
#include "core/net.h"
#include "windows/cube_view_window.h"

namespace {

// The client area; it draws the origin arrow beside "Ursprung:".
class MainClient : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {  // FormPaint
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(86, 255, 110, 231);
        painter.drawLine(110, 231, 99, 231);
        painter.drawLine(110, 231, 110, 241);
    }
};

const char* const kTips =
    "Um die erscheinenden Dreh- Pfeile in \n"
    "andere Richtungen zu lenken muss die \n"
    "[shift]-Taste für horizontal vertikal\n"
    "Änderungen gedrückt werden.\n"
    "Beim durck der [Str]-Taste wird die\n"
    "Pfeilrichtung umgekehrt.";

}  // namespace

int FaceOfGrid(const QWidget& grid) { return grid.objectName().mid(5, 1).toInt(); }

TForm1::TForm1() : QMainWindow(nullptr) {
    setObjectName("Form1");
    setWindowTitle(ApplicationTitle());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(WindowsFont("Tahoma", 11));
    BuildControls();
    BuildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(337, 189);
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
    client = new MainClient(this);
    client->setObjectName("client");
    client->setFixedSize(436, 371);
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    client->setPalette(pal);
    setCentralWidget(client);

    const auto makeFace = [this](int face, int left, int top) {
        auto* grid = new DrawGrid(client, QStringLiteral("cubes%1").arg(face), 3, 3);
        grid->move(left, top);
        grid->onDrawCell = [this](DrawGrid& g, int x, int y, QPainter& p, const QRect& r) { cubes3DrawCell(g, x, y, p, r); };
        grid->onMouseDown = [this](DrawGrid& g, Qt::MouseButton b, Qt::MouseButtons held, Qt::KeyboardModifiers m,
                                   QPoint pt) { cubes3MouseDown(g, b, held, m, pt); };
        grid->onMouseMove = [this](DrawGrid& g, Qt::MouseButtons held, Qt::KeyboardModifiers m, QPoint pt) {
            cubes3MouseMove(g, held, m, pt);
        };
        return grid;
    };
    cubes5 = makeFace(5, 120, 31);
    cubes1 = makeFace(1, 23, 128);
    cubes3 = makeFace(3, 120, 128);
    cubes4 = makeFace(4, 216, 128);
    cubes6 = makeFace(6, 313, 128);
    cubes2 = makeFace(2, 120, 225);

    colorbar = new DrawGrid(client, "colorbar", 3, 2);
    colorbar->move(256, 31);
    colorbar->setFixedSize(97, 65);  // the bar's bottom grid line falls outside it
    colorbar->setCursor(Qt::PointingHandCursor);
    colorbar->onDrawCell = [this](DrawGrid& g, int x, int y, QPainter& p, const QRect& r) { colorbarDrawCell(g, x, y, p, r); };

    set_color = new QCheckBox("Farbe wählen", client);
    set_color->setObjectName("set_color");
    set_color->setGeometry(24, 40, 89, 17);
    set_color->setChecked(true);

    Label1 = new QLabel("Bedienungs - Tipps:", client);
    Label1->setObjectName("Label1");
    Label1->setFont(WindowsFont("Comic Sans MS", 16, true));
    Label1->setGeometry(232, 232, 154, 23);

    Label2 = new QLabel("Label2", client);
    Label2->setObjectName("Label2");
    Label2->move(232, 256);
    Label2->adjustSize();

    Label3 = new QLabel("Ursprung:", client);
    Label3->setObjectName("Label3");
    Label3->setFont(WindowsFont("Tahoma", 11, true));
    Label3->setGeometry(32, 256, 55, 13);

    QWidget::setTabOrder(cubes1, cubes5);
    QWidget::setTabOrder(cubes5, cubes2);
    QWidget::setTabOrder(cubes2, cubes4);
    QWidget::setTabOrder(cubes4, cubes6);
    QWidget::setTabOrder(cubes6, colorbar);
    QWidget::setTabOrder(colorbar, set_color);
    QWidget::setTabOrder(set_color, cubes3);
    cubes1->setFocus();  // the first in the tab order holds the focus when the window opens

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, [this] { RunGuarded([this] { Timer1Timer(); }); });
}

QAction* TForm1::AddEntry(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                          void (TForm1::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    if (handler) connect(action, &QAction::triggered, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    return action;
}

void TForm1::BuildMenus() {
    Datei1 = menuBar()->addMenu("Würfel");
    Datei1->setObjectName("Datei1");
    leeren1 = AddEntry(Datei1, "leeren1", "leeren", QKeySequence(Qt::CTRL | Qt::Key_C), &TForm1::leeren1Click);
    aufStanderdsetzten1 = AddEntry(Datei1, "aufStanderdsetzten1", "auf Standerd setzten",
                                   QKeySequence(Qt::CTRL | Qt::Key_D), &TForm1::aufStanderdsetzten1Click);
    Verdrehen1 = AddEntry(Datei1, "Verdrehen1", "Verdrehen Level 1", QKeySequence(Qt::CTRL | Qt::Key_F1), nullptr);
    verdrehen2 = AddEntry(Datei1, "verdrehen2", "Verdrehen Level 2", QKeySequence(Qt::CTRL | Qt::Key_F2), nullptr);
    verdrehen3 = AddEntry(Datei1, "verdrehen3", "Verdrehen Level 3", QKeySequence(Qt::CTRL | Qt::Key_F3), nullptr);
    for (QAction* entry : {Verdrehen1, verdrehen2, verdrehen3})
        connect(entry, &QAction::triggered, this, [this, entry] { RunGuarded([this, entry] { Verdrehen1Click(entry); }); });
    N1 = Datei1->addSeparator();
    N1->setObjectName("N1");
    Speichern1 = AddEntry(Datei1, "Speichern1", "Speichern", QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::Speichern1Click);
    Laden1 = AddEntry(Datei1, "Laden1", "Öffnen", QKeySequence(Qt::CTRL | Qt::Key_O), &TForm1::Laden1Click);

    Ansicht1 = menuBar()->addMenu("Ansicht");
    Ansicht1->setObjectName("Ansicht1");
    Control1 = AddEntry(Ansicht1, "Control1", "Dreh-Formular einblenden", QKeySequence(Qt::CTRL | Qt::Key_E),
                        &TForm1::Control1Click);
    Ereignislogeinblenden1 = AddEntry(Ansicht1, "Ereignislogeinblenden1", "Ereignislog einblenden",
                                      QKeySequence(Qt::CTRL | Qt::Key_L), &TForm1::Ereignislogeinblenden1Click);
    N3DAnsicht1 = AddEntry(Ansicht1, "N3DAnsicht1", "3D Ansicht", QKeySequence(Qt::CTRL | Qt::Key_A),
                           &TForm1::N3DAnsicht1Click);

    Hilfe = menuBar()->addMenu("Hilfe");
    Hilfe->setObjectName("Hilfe");
    ber1 = AddEntry(Hilfe, "ber1", "Über...", QKeySequence(), &TForm1::ber1Click);

    // The check marks are the handlers' to set, not the menu's.
    for (QAction* entry : {Control1, Ereignislogeinblenden1, N3DAnsicht1, ber1}) entry->setCheckable(true);
}

void TForm1::FormCreate() {
    LoadArrowCursors();
    Label2->setText(QString::fromUtf8(kTips));
    Label2->adjustSize();
    FillEmptyCube(Cube);
    PrepareViewPictures();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    QApplication::quit();
}

void TForm1::FormClose() {
    Timer1->stop();
    ReleaseViewPictures();
}

DrawGrid* TForm1::FaceGrid(int face) const { return client->findChild<DrawGrid*>(QStringLiteral("cubes%1").arg(face)); }

// ---- commands

void TForm1::SetStandardCube() {
    FillStandardCube(Cube);
    AddLogLine("Würfel auf Standerd gesetzt");
    set_color->setChecked(false);
    RepaintNet();
}

void TForm1::ClearCube() {
    FillEmptyCube(Cube);
    AddLogLine("Würfel gelöscht");
    RepaintNet();
}

void TForm1::TurnSlice(std::int32_t dimension, std::int32_t column, std::int32_t distance, std::uint8_t direction) {
    const Turn turn{dimension, column, distance, direction};
    AddLogLine(QString::fromStdString(TurnLogLine(turn)));
    ::TurnSlice(Cube, turn);
    RepaintNet();
}

void TForm1::ScrambleCube(int level) {
    for (int k = 0; k < ScrambleTurnCount(level); ++k) {
        const Turn t = DrawScrambleTurn(Random);
        TurnSlice(t.dimension, t.column, t.distance, t.direction);
    }
}

void TForm1::RepaintNet() {
    for (int face = 1; face <= 6; ++face) FaceGrid(face)->repaint();
}

// ---- menu handlers

void TForm1::leeren1Click() { ClearCube(); }
void TForm1::aufStanderdsetzten1Click() { SetStandardCube(); }

void TForm1::Verdrehen1Click(QAction* sender) { ScrambleCube(sender->objectName().right(1).toInt()); }

void TForm1::Control1Click() { ToggleToolWindow(*Control1, *Form2); }
void TForm1::Ereignislogeinblenden1Click() { ToggleToolWindow(*Ereignislogeinblenden1, *Form3); }
void TForm1::ber1Click() { ToggleToolWindow(*ber1, *Form4); }

// ---- grid handlers

void TForm1::cubes3DrawCell(DrawGrid& grid, int x, int y, QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, StickerColour(ShownSticker(Cube, FaceOfGrid(grid), x, y)));
}

void TForm1::colorbarDrawCell(DrawGrid&, int x, int y, QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, StickerColour(ColourBarIndex(x, y)));
}

int TForm1::SelectedColour() const {
    const QPoint cell = colorbar->currentCell();
    return ColourBarIndex(cell.x(), cell.y());
}

void TForm1::cubes3MouseDown(DrawGrid& grid, Qt::MouseButton, Qt::MouseButtons held, Qt::KeyboardModifiers mods,
                             QPoint client) {
    const auto cell = grid.cellAt(client);
    if (!cell) return;  // outside the nine cells while the grid holds the mouse
    const int face = FaceOfGrid(grid);
    if (set_color->isChecked()) {
        const StoredCell s = StoredCellOf(face, cell->x(), cell->y());
        Cube(face, s.column, s.row) = SelectedColour();
        // Whatever the button, the screen must show the sticker just painted.
        grid.repaintCell(cell->x(), cell->y());
        return;
    }
    const Turn t = GestureFor(face, cell->x(), cell->y(), mods & Qt::ShiftModifier, mods & Qt::ControlModifier,
                              held & Qt::RightButton, held & Qt::MiddleButton);
    TurnSlice(t.dimension, t.column, t.distance, t.direction);
}

void TForm1::cubes3MouseMove(DrawGrid& grid, Qt::MouseButtons, Qt::KeyboardModifiers mods, QPoint client) {
    const auto cell = grid.cellAt(client);
    if (!cell) return;
    if (set_color->isChecked()) {
        grid.setCursor(Qt::ArrowCursor);
        return;
    }
    const int k = ArrowClassFor(cell->x(), cell->y(), mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
    grid.setCursor(RegisteredCursor(ArrowCursorNumber(k)));
}
