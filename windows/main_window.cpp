// The main window's controls, menus, the commands that change the cube, and the net as a view of the document.
#include "windows/main_window.h"

#include <algorithm>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTimer>

#include "core/gestures.h"
#include "core/notation.h"
#include "core/net.h"
#include "core/window_place.h"
#include "ui/announcer.h"
#include "ui/application_title.h"
#include "ui/colour_digits.h"
#include "ui/colours.h"
#include "ui/contrast.h"
#include "ui/cursors.h"
#include "ui/draw_grid.h"
#include "ui/error_box.h"
#include "ui/fitted_controls.h"
#include "ui/fonts.h"
#include "ui/modal.h"
#include "ui/program_shortcuts.h"
#include "ui/tool_window.h"
#include "windows/about_window.h"
#include "windows/cube_view_window.h"
#include "windows/event_log_window.h"
#include "windows/guide_window.h"
#include "windows/move_sequence_window.h"
#include "windows/smart_cube_window.h"
#include "windows/solution_window.h"
#include "windows/turn_dialog.h"

namespace {

// The client area; it draws the origin arrow beside "Ursprung:".
class MainClient : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {  // FormPaint
        QPainter painter(this);
        // The palette's text colour: black on the usual light ground, light on a dark one.
        const QPalette& pal = palette();
        painter.setPen(QPen(FirstReadableOn(pal.color(QPalette::Window), {pal.color(QPalette::WindowText)}, kMarkContrast), 1));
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

// A turn or a sequence as a screen reader says it: its moves, a long sequence by its first few.
QString SpokenTurns(const TurnRange& turns) {
    constexpr std::size_t kSaid = 8;
    std::vector<Turn> first;
    for (std::size_t k = 0; k < std::min(turns.size(), kSaid); ++k) first.push_back(turns[k]);
    QString said = QString::fromStdString(HistoryLine(first));
    if (turns.size() > kSaid) said += QStringLiteral(" … (%1 Drehungen)").arg(turns.size());
    return said.isEmpty() ? QString::fromUtf8("Drehung ohne Wirkung") : said;
}

}  // namespace

int FaceOfGrid(const QWidget& grid) { return grid.objectName().mid(5, 1).toInt(); }

MainWindow::MainWindow(CubeDocument& document) : QMainWindow(nullptr), document_(document) {
    setObjectName("Form1");
    setWindowTitle(ApplicationTitle());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(WindowsFont("Tahoma", 11));
    buildControls();
    buildMenus();
    buildColourKeys();
    announced_ = document_.stickers();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The layout fixes the size now, not at the first show: a later resize of a
    // window not yet on screen would make Qt place its client area, not its
    // frame, at the position below.
    layout()->activate();
    move(337, 189);
    // A window that closes hands the keyboard here; no window the program places covers the net.
    SetKeyboardHome(this);
    SetAreaKeptFree(client_);
    cursors_.loadArrowCursors();
    tips_->setText(QString::fromUtf8(kTips));
    tips_->adjustSize();
    // A cube file or a state's text dropped anywhere on the window.
    setAcceptDrops(true);
    document_.addObserver(this);
}

MainWindow::~MainWindow() { document_.removeObserver(this); }

void MainWindow::setEventLog(EventLogWindow& eventLog) {
    eventLog_ = &eventLog;
    connect(&eventLog, &EventLogWindow::closedByUser, this, [this] { showEventLog_->setChecked(false); });
}

void MainWindow::setToolWindows(TurnDialog& turnDialog, AboutWindow& about, CubeViewWindow& cubeView) {
    turnDialog_ = &turnDialog;
    about_ = &about;
    cubeView_ = &cubeView;
    // Closing a tool window by its close box takes the check mark off its entry.
    connect(&turnDialog, &TurnDialog::closedByUser, this, [this] { showTurnDialog_->setChecked(false); });
    connect(&about, &AboutWindow::closedByUser, this, [this] { showAbout_->setChecked(false); });
    connect(&cubeView, &CubeViewWindow::closedByUser, this, [this] { showCubeView_->setChecked(false); });
    cubeView.setTurnsShown(showTurns_->isChecked());
}

void MainWindow::setMoveSequenceWindow(MoveSequenceWindow& moveSequence) {
    moveSequence_ = &moveSequence;
    connect(&moveSequence, &MoveSequenceWindow::closedByUser, this, [this] { showMoveSequence_->setChecked(false); });
}

void MainWindow::buildControls() {
    client_ = new MainClient(this);
    client_->setObjectName("client");
    client_->setFixedSize(436, 371);
    client_->setAutoFillBackground(true);
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    client_->setPalette(pal);
    client_->setAccessibleName(QString::fromUtf8("Würfelnetz"));
    setCentralWidget(client_);

    const auto makeFace = [this](int face, int left, int top) {
        auto* grid = new DrawGrid(client_, QStringLiteral("cubes%1").arg(face), 3, 3);
        grid->move(left, top);
        grid->onDrawCell = [this](DrawGrid& g, int x, int y, QPainter& p, const QRect& r) { drawFaceCell(g, x, y, p, r); };
        grid->onMouseDown = [this](DrawGrid& g, Qt::MouseButton, Qt::MouseButtons held, Qt::KeyboardModifiers m,
                                   QPoint pt) { pressOnFace(g, held, m, pt); };
        grid->onMouseMove = [this](DrawGrid& g, Qt::MouseButtons, Qt::KeyboardModifiers m, QPoint pt) {
            hoverOnFace(g, m, pt);
        };
        grid->onActivateCell = [this](DrawGrid& g, int x, int y, Qt::KeyboardModifiers m) {
            pressOnCell(g, x, y, Qt::LeftButton, m);
        };
        grid->setAccessibleName(QString::fromUtf8("Fläche %1").arg(face));
        grid->onCellName = [this, face](int x, int y) { return faceCellName(face, x, y); };
        faces_[static_cast<std::size_t>(face - 1)] = grid;
        return grid;
    };
    // Made in this order, which is also the order they lie in for the window system.
    DrawGrid* top = makeFace(5, 120, 31);
    DrawGrid* left = makeFace(1, 23, 128);
    DrawGrid* front = makeFace(3, 120, 128);
    DrawGrid* right = makeFace(4, 216, 128);
    DrawGrid* back = makeFace(6, 313, 128);
    DrawGrid* bottom = makeFace(2, 120, 225);

    colourBar_ = new DrawGrid(client_, "colorbar", 3, 2);
    colourBar_->move(256, 31);
    colourBar_->setFixedSize(97, 65);  // the bar's bottom grid line falls outside it
    colourBar_->setCursor(Qt::PointingHandCursor);
    colourBar_->onDrawCell = [this](DrawGrid&, int x, int y, QPainter& p, const QRect& r) { drawColourBarCell(x, y, p, r); };
    colourBar_->setAccessibleName("Farbleiste");
    // The chosen colour says so, whichever cell the screen reader reads.
    colourBar_->onCellName = [this](int x, int y) {
        const QString name = ColourName(ColourBarIndex(x, y));
        return QPoint(x, y) == colourBar_->currentCell() ? name + QString::fromUtf8(", gewählt") : name;
    };
    colourBar_->setSelectionFollowsCurrent(true);  // the chosen colour

    paintMode_ = new QCheckBox("Farbe wählen", client_);
    paintMode_->setObjectName("set_color");
    paintMode_->setGeometry(24, 40, 89, 17);
    paintMode_->setChecked(true);
    KeepCaptionWhole(*paintMode_);

    tipsTitle_ = new QLabel("Bedienungs - Tipps:", client_);
    tipsTitle_->setObjectName("Label1");
    tipsTitle_->setFont(WindowsFont("Comic Sans MS", 16, true));
    tipsTitle_->setGeometry(232, 232, 154, 23);

    // Sized once its text is set, at the end of the constructor.
    tips_ = new QLabel("Label2", client_);
    tips_->setObjectName("Label2");
    tips_->move(232, 256);

    origin_ = new QLabel("Ursprung:", client_);
    origin_->setObjectName("Label3");
    origin_->setFont(WindowsFont("Tahoma", 11, true));
    origin_->setGeometry(32, 256, 55, 13);

    QWidget::setTabOrder(left, top);
    QWidget::setTabOrder(top, bottom);
    QWidget::setTabOrder(bottom, right);
    QWidget::setTabOrder(right, back);
    QWidget::setTabOrder(back, colourBar_);
    QWidget::setTabOrder(colourBar_, paintMode_);
    QWidget::setTabOrder(paintMode_, front);
    left->setFocus();  // the first in the tab order holds the focus when the window opens
}

QAction* MainWindow::addEntry(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                              void (MainWindow::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // Every menu shortcut works from all of the program's windows.
    if (!shortcut.isEmpty()) shortcuts_->add(action);
    if (handler) connect(action, &QAction::triggered, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    return action;
}

void MainWindow::buildMenus() {
    shortcuts_ = new ProgramShortcuts(this);
    cubeMenu_ = menuBar()->addMenu("Würfel");
    cubeMenu_->setObjectName("Datei1");
    clear_ = addEntry(cubeMenu_, "leeren1", "leeren", QKeySequence(Qt::CTRL | Qt::Key_C), &MainWindow::clearCube);
    solved_ = addEntry(cubeMenu_, "aufStanderdsetzten1", "auf Standerd setzten", QKeySequence(Qt::CTRL | Qt::Key_D),
                       &MainWindow::setSolvedCube);
    scramble_[0] = addEntry(cubeMenu_, "Verdrehen1", "Verdrehen Level 1", QKeySequence(Qt::CTRL | Qt::Key_F1), nullptr);
    scramble_[1] = addEntry(cubeMenu_, "verdrehen2", "Verdrehen Level 2", QKeySequence(Qt::CTRL | Qt::Key_F2), nullptr);
    scramble_[2] = addEntry(cubeMenu_, "verdrehen3", "Verdrehen Level 3", QKeySequence(Qt::CTRL | Qt::Key_F3), nullptr);
    for (QAction* entry : scramble_) {
        // The level is the last character of the entry's name.
        connect(entry, &QAction::triggered, this,
                [this, entry] { RunGuarded([this, entry] { scrambleCube(entry->objectName().right(1).toInt()); }); });
    }
    randomScramble_ = addEntry(cubeMenu_, "verdrehenZufaellig1", "Verdrehen zufällig", QKeySequence(Qt::CTRL | Qt::Key_F4),
                               &MainWindow::scrambleRandomState);
    // Xfce and KDE Plasma switch workspaces with Strg+F1 ... Strg+F4 and never
    // pass them on: with Umschalt too they reach the program on every common
    // desktop. The menu shows the first.
    for (QAction* entry : {scramble_[0], scramble_[1], scramble_[2], randomScramble_}) {
        const QKeySequence keys = entry->shortcut();
        entry->setShortcuts({keys, QKeySequence(keys[0].keyboardModifiers() | Qt::ShiftModifier | keys[0].key())});
    }
    cubeMenu_->addSeparator()->setObjectName("N1");
    save_ = addEntry(cubeMenu_, "Speichern1", "Speichern", QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::saveCube);
    open_ = addEntry(cubeMenu_, "Laden1", "Öffnen", QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::openCube);
    savePicture_ = addEntry(cubeMenu_, "BildSpeichern1", "Bild speichern …", QKeySequence(), &MainWindow::savePicture);

    // "Würfel" and "Ansicht" lie left of where the 3D view opens over this
    // window, so a click reaches them while it is shown; the later menus
    // follow them, "Hilfe" last.
    viewMenu_ = menuBar()->addMenu("Ansicht");
    viewMenu_->setObjectName("Ansicht1");
    showTurnDialog_ = addEntry(viewMenu_, "Control1", "Dreh-Formular einblenden", QKeySequence(Qt::CTRL | Qt::Key_E),
                               &MainWindow::toggleTurnDialog);
    showEventLog_ = addEntry(viewMenu_, "Ereignislogeinblenden1", "Ereignislog einblenden",
                             QKeySequence(Qt::CTRL | Qt::Key_L), &MainWindow::toggleEventLog);
    showCubeView_ = addEntry(viewMenu_, "N3DAnsicht1", "3D Ansicht", QKeySequence(Qt::CTRL | Qt::Key_A),
                             &MainWindow::toggleCubeView);
    showMoveSequence_ = addEntry(viewMenu_, "Zugfolgeeinblenden1", "Zugfolge einblenden", QKeySequence(Qt::CTRL | Qt::Key_T),
                                 &MainWindow::toggleMoveSequence);
    showMoveSequence_->setCheckable(true);

    // Off at every start: nothing is kept between runs.
    colourDigits_ = addEntry(viewMenu_, "FarbenAlsZiffern1", "Farben als Ziffern", QKeySequence(), nullptr);
    colourDigits_->setCheckable(true);
    connect(colourDigits_, &QAction::toggled, this, [this] {
        repaintNet();
        colourBar_->repaint();
    });
    // Off at every start, like the digits.
    showTurns_ = addEntry(viewMenu_, "Drehungenzeigen1", "Drehungen zeigen", QKeySequence(), nullptr);
    showTurns_->setCheckable(true);
    connect(showTurns_, &QAction::toggled, this, [this](bool on) {
        if (cubeView_) cubeView_->setTurnsShown(on);
    });

    editMenu_ = menuBar()->addMenu("Bearbeiten");
    editMenu_->setObjectName("Bearbeiten1");
    undo_ = addEntry(editMenu_, "Rueckgaengig1", "Rückgängig", QKeySequence(Qt::CTRL | Qt::Key_Z), &MainWindow::undo);
    redo_ = addEntry(editMenu_, "Wiederholen1", "Wiederholen", QKeySequence(Qt::CTRL | Qt::Key_Y), &MainWindow::redo);
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    updateHistoryEntries();
    editMenu_->addSeparator()->setObjectName("N2");
    // Strg+C and Strg+V stay what they are (leeren, nothing): the state goes out and in with Umschalt.
    copyState_ = addEntry(editMenu_, "ZustandKopieren1", "Zustand kopieren", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                          &MainWindow::copyState);
    pasteState_ = addEntry(editMenu_, "ZustandEinfuegen1", "Zustand einfügen", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
                           &MainWindow::pasteState);
    copyMoves_ = addEntry(editMenu_, "ZuegeKopieren1", "Züge zum Zustand kopieren", QKeySequence(), &MainWindow::copyMovesToState);

    buildExtrasMenu();

    helpMenu_ = menuBar()->addMenu("Hilfe");
    helpMenu_->setObjectName("Hilfe");
    showAbout_ = addEntry(helpMenu_, "ber1", "Über...", QKeySequence(), &MainWindow::toggleAbout);
    showGuide_ = addEntry(helpMenu_, "Benutzerhandbuch1", "Benutzerhandbuch", QKeySequence(Qt::Key_F1),
                          &MainWindow::showGuide);

    // F6 and Strg+F6 go on to the program's next open window, with Umschalt back, so the keyboard
    // reaches a tool window without the window manager. Xfce takes Strg+F6 for a workspace;
    // Strg+Bild ab and Strg+Bild auf are free on every common desktop. Not in a menu: the menus are as they are.
    for (const int step : {+1, -1}) {
        auto* next = new QAction(this);
        next->setObjectName(step > 0 ? "naechstesFenster" : "vorigesFenster");
        const Qt::KeyboardModifiers back = step > 0 ? Qt::NoModifier : Qt::ShiftModifier;
        next->setShortcuts({QKeySequence(back | Qt::Key_F6), QKeySequence(back | Qt::ControlModifier | Qt::Key_F6),
                            QKeySequence(Qt::ControlModifier | (step > 0 ? Qt::Key_PageDown : Qt::Key_PageUp))});
        shortcuts_->add(next);
        addAction(next);
        connect(next, &QAction::triggered, this, [this, step] { activateNextWindow(step); });
        (step > 0 ? nextWindow_ : previousWindow_) = next;
    }

    // Strg+Q ends the program from any of its windows, as the main window's close box does.
    quit_ = new QAction(this);
    quit_->setObjectName("beenden");
    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    shortcuts_->add(quit_);
    addAction(quit_);
    connect(quit_, &QAction::triggered, this, &QWidget::close);

    menuBar()->setAccessibleName("Menüleiste");
    for (QMenu* menu : {cubeMenu_, editMenu_, viewMenu_, extrasMenu_, helpMenu_}) menu->setAccessibleName(menu->title());
    // A pop-up is a window of its own and takes no font from the bar it drops from; it
    // would show the desktop's font beside the bar's Tahoma. So every menu of the program
    // (the bar's overflow and the text fields' menus too) reads as the bar does.
    QApplication::setFont(menuBar()->font(), "QMenu");

    // The check marks are the handlers' to set, not the menu's.
    for (QAction* entry : {showTurnDialog_, showEventLog_, showCubeView_, showAbout_}) entry->setCheckable(true);
}

void MainWindow::buildColourKeys() {
    // The digits 1..6 choose the colour bar's colour of that number from anywhere in this window.
    // As window shortcuts they never reach another window's text field, and a text field here
    // would take its own digits first.
    for (int index = 1; index <= kMaxColourIndex; ++index) {
        auto* key = new QShortcut(QKeySequence(Qt::Key_0 + index), this);
        key->setObjectName(QStringLiteral("colourKey%1").arg(index));
        key->setContext(Qt::WindowShortcut);
        key->setAutoRepeat(false);
        connect(key, &QShortcut::activated, this, [this, index] {
            colourBar_->setCurrentCell(QPoint((index - 1) % 3, (index - 1) / 3));
            // The bar's own selection event is not said while the bar has no focus.
            Announce(QStringLiteral("Farbe %1: %2").arg(index).arg(ColourName(index)), this);
        });
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // The letter keys turn from anywhere in this window: a key no control took comes here.
    if (keyOnFace(*event)) return;
    QMainWindow::keyPressEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (property("keptOnScreen").toBool()) return;
    setProperty("keptOnScreen", true);
    // The frame is known only once the window manager has framed the window
    // (a busy machine may take a while): a screen too small for the window's
    // place (a large scale) moves it onto the screen, once.
    auto framed = std::make_shared<bool>(false);
    for (const int ms : {100, 400, 1000, 2500}) {
        QTimer::singleShot(ms, this, [this, framed] {
            if (*framed || !isVisible() || !screen()) return;
            const QRect frame = frameGeometry();
            *framed = frame.size() != geometry().size();
            const QRect room = screen()->availableGeometry();
            const Spot at = KeepOnScreen({frame.x(), frame.y(), frame.width(), frame.height()},
                                         {room.x(), room.y(), room.width(), room.height()});
            if (QPoint(at.x, at.y) != frame.topLeft()) move(at.x, at.y);
        });
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (cubeView_) cubeView_->shutDown();
    event->accept();
    QApplication::quit();
}

DrawGrid* MainWindow::faceGrid(int face) const { return faces_.at(static_cast<std::size_t>(face - 1)); }

// ---- commands

void MainWindow::setSolvedCube() {
    document_.setSolved();
    paintMode_->setChecked(false);
}

void MainWindow::clearCube() { document_.clear(); }

void MainWindow::scrambleCube(int level) { document_.scramble(level); }

void MainWindow::undo() { document_.undo(); }
void MainWindow::redo() { document_.redo(); }

void MainWindow::updateHistoryEntries() {
    const auto entry = [](QAction* action, const char* caption, bool can, const std::string& step) {
        action->setEnabled(can);
        action->setText(can ? QString::fromUtf8(caption) + QStringLiteral(": ") + QString::fromStdString(step)
                            : QString::fromUtf8(caption));
    };
    entry(undo_, "Rückgängig", document_.canUndo(), document_.undoName());
    entry(redo_, "Wiederholen", document_.canRedo(), document_.redoName());
}

void MainWindow::repaintNet() {
    for (DrawGrid* grid : faces_) grid->repaint();
}

void MainWindow::documentChanged(const DocumentChange& change) {
    updateHistoryEntries();
    // Screen readers hear of every cell whose sticker changed, whatever the command.
    for (DrawGrid* grid : faces_) grid->notifyCellNamesChanged();
    announceChange(change);
    announced_ = document_.stickers();
    // A painted sticker is shown by its own cell's redraw, which the press asks for.
    if (change.kind == DocumentChange::Kind::Command && change.stepName == kPaintStepName) return;
    // A typed sequence may hold 100,000 moves: it is shown once, at its end, drawn
    // in the next paint together with the "Zugfolge" window's history.
    if (change.kind == DocumentChange::Kind::Command && change.stepName == kSequenceStepName) {
        for (DrawGrid* grid : faces_) grid->update();
        return;
    }
    // A command redraws the net after each of its turns, as a scramble always has;
    // an undo or redo redraws it once.
    const std::size_t redraws = change.kind == DocumentChange::Kind::Command ? std::max<std::size_t>(1, change.turns.size()) : 1;
    for (std::size_t k = 0; k < redraws; ++k) repaintNet();
}

void MainWindow::announceChange(const DocumentChange& change) {
    QString said;
    if (change.kind == DocumentChange::Kind::Undo)
        said = QString::fromUtf8("Rückgängig: ") + QString::fromStdString(change.stepName);
    else if (change.kind == DocumentChange::Kind::Redo)
        said = QString::fromUtf8("Wiederholen: ") + QString::fromStdString(change.stepName);
    else if (change.stepName == kPaintStepName)
        said = ColourName(selectedColour());
    else if (!spokenMove_.isEmpty())
        said = spokenMove_;
    else if (!change.turns.empty() &&
             (change.stepName == kTurnStepName || change.stepName == kSequenceStepName))
        said = SpokenTurns(change.turns);
    else
        said = QString::fromStdString(change.stepName);
    spokenMove_.clear();
    // The cell that has the keyboard, if its colour changed; from another window (Strg+Z in "Lösung")
    // no cell of the net is where the user is.
    for (DrawGrid* grid : faces_) {
        if (!grid->hasFocus() || change.stepName == kPaintStepName) continue;
        const QPoint c = grid->currentCell();
        const std::int32_t now = ShownSticker(document_.stickers(), FaceOfGrid(*grid), c.x(), c.y());
        if (now != ShownSticker(announced_, FaceOfGrid(*grid), c.x(), c.y()))
            said += QStringLiteral(", Feld: ") + ColourName(now);
    }
    Announce(said, this);
}

// ---- "Ansicht" and "Hilfe"

void MainWindow::makeToolWindows() {
    if (makeToolWindows_) std::exchange(makeToolWindows_, {})();
}

void MainWindow::toggleTurnDialog() {
    makeToolWindows();
    ToggleToolWindow(*showTurnDialog_, *turnDialog_);
}
void MainWindow::toggleEventLog() { ToggleToolWindow(*showEventLog_, *eventLog_); }
void MainWindow::toggleAbout() {
    makeToolWindows();
    ToggleToolWindow(*showAbout_, *about_);
}

void MainWindow::showGuide() {
    if (!guide_) {
        auto guide = std::make_unique<GuideWindow>();
        guide->load(GuideFolder());
        // Placed once, where it covers none of the program's windows; later where it was left.
        guide->resize(guide->size().boundedTo(screen()->availableGeometry().size() - QSize(40, 60)));
        PlaceAmongShownWindows(*guide, *this);
        guide_ = std::move(guide);
    }
    if (guide_->isMinimized()) guide_->showNormal();
    guide_->show();
    guide_->raise();
    guide_->activateWindow();
    guide_->browser()->setFocus(Qt::ActiveWindowFocusReason);
}
// The windows that show what a sequence or a solving step did open beside the net, never over it.
void MainWindow::toggleMoveSequence() { ToggleToolWindow(*showMoveSequence_, *moveSequence_, this); }

void MainWindow::activateNextWindow(int step) {
    QList<QWidget*> open;
    for (QWidget* w : std::initializer_list<QWidget*>{this, turnDialog_, eventLog_, cubeView_, moveSequence_, solution_, smartCube_,
                                                      about_, guide_.get()})
        if (w && w->isVisible()) open << w;
    if (open.size() < 2) return;
    const qsizetype at = std::max<qsizetype>(0, open.indexOf(QApplication::activeWindow()));
    QWidget* next = open[(at + step + open.size()) % open.size()];
    if (next->isMinimized()) next->showNormal();
    next->raise();
    next->activateWindow();
}

void MainWindow::toggleCubeView() {
    makeToolWindows();
    // Qt has flipped the check mark already: checked now means it had none. A
    // minimised view is out of sight: the first press brings it back.
    if (!showCubeView_->isChecked() && cubeView_->isVisible() && cubeView_->isMinimized()) showCubeView_->setChecked(true);
    if (showCubeView_->isChecked())
        cubeView_->showAnimated();
    else
        cubeView_->hideAnimated();
}

// ---- the net's grids

void MainWindow::drawFaceCell(DrawGrid& grid, int x, int y, QPainter& painter, const QRect& rect) {
    const std::int32_t index = ShownSticker(document_.stickers(), FaceOfGrid(grid), x, y);
    painter.fillRect(rect, StickerColour(index));
    if (colourDigits_->isChecked()) DrawColourDigit(painter, rect, index);
    // A piece the "Lösung" window's stage places: black and white read on every colour.
    const ShownCell cell{FaceOfGrid(grid), x + 1, y + 1};
    if (std::find(framed_.begin(), framed_.end(), cell) != framed_.end()) {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(rect.adjusted(2, 2, -3, -3));
        painter.restore();
    }
}

void MainWindow::drawColourBarCell(int x, int y, QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, StickerColour(ColourBarIndex(x, y)));
    // The chosen colour is marked, with or without the focus: black and white
    // read on each of the six colours.
    if (QPoint(x, y) == colourBar_->currentCell()) {
        painter.save();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
        painter.restore();
    }
    if (colourDigits_->isChecked()) DrawColourDigit(painter, rect, ColourBarIndex(x, y));
}

QString MainWindow::faceCellName(int face, int x, int y) const {
    // Reached from another face, the cell says which face it is on.
    return QStringLiteral("Fläche %1, Zeile %2, Spalte %3: %4")
        .arg(face)
        .arg(y + 1)
        .arg(x + 1)
        .arg(ColourName(ShownSticker(document_.stickers(), face, x, y)));
}

int MainWindow::selectedColour() const {
    const QPoint cell = colourBar_->currentCell();
    return ColourBarIndex(cell.x(), cell.y());
}

void MainWindow::pressOnFace(DrawGrid& grid, Qt::MouseButtons held, Qt::KeyboardModifiers mods, QPoint client) {
    const auto cell = grid.cellAt(client);
    if (!cell) return;  // outside the nine cells while the grid holds the mouse
    pressOnCell(grid, cell->x(), cell->y(), held, mods);
}

void MainWindow::pressOnCell(DrawGrid& grid, int x, int y, Qt::MouseButtons held, Qt::KeyboardModifiers mods) {
    const int face = FaceOfGrid(grid);
    if (paintMode_->isChecked()) {
        const StoredCell s = StoredCellOf(face, x, y);
        // No step and so no change to tell: a screen reader still hears that the cell has the colour.
        if (document_.stickers()(face, s.column, s.row) == selectedColour())
            Announce(ColourName(selectedColour()) + QString::fromUtf8(", unverändert"), this);
        document_.paint(face, s.column, s.row, selectedColour());
        // Whatever the button, the screen must show the sticker just painted.
        grid.repaintCell(x, y);
        return;
    }
    document_.turn(GestureFor(face, x, y, mods & Qt::ShiftModifier, mods & Qt::ControlModifier,
                              held & Qt::RightButton, held & Qt::MiddleButton));
}

void MainWindow::hoverOnFace(DrawGrid& grid, Qt::KeyboardModifiers mods, QPoint client) {
    const auto cell = grid.cellAt(client);
    if (!cell) return;
    if (paintMode_->isChecked()) {
        grid.setCursor(Qt::ArrowCursor);
        return;
    }
    const int k = ArrowClassFor(cell->x(), cell->y(), mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
    grid.setCursor(cursors_.cursor(ArrowCursorNumber(k)));
}

bool MainWindow::keyOnFace(const QKeyEvent& event) {
    if (paintMode_->isChecked()) return false;
    // Strg and Alt keep their meaning for shortcuts; only Shift turns the other way.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const auto move = MoveForKey(event.key(), event.modifiers() & Qt::ShiftModifier);
    if (!move) return false;
    const MoveTurns turns = TurnsOf(*move);
    spokenMove_ = QString::fromStdString(MoveText(*move));
    RunGuarded([&] {
        // X, Y and Z are three slice turns, taken back by one undo.
        if (turns.count == 1)
            document_.turn(turns.turn[0]);
        else
            document_.turnSequence(std::vector<Turn>(turns.begin(), turns.end()), kTurnStepName);
    });
    spokenMove_.clear();  // said with its change, or the turn failed
    return true;
}
