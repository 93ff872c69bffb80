// The start-up reference with the program's own look: the main window's widgets,
// menus, fonts, texts and flags, built from the same building blocks, with no
// cube model behind them (no document, no other windows, no solver). Its first
// frame is pixel for pixel the program's. Measured like the program, to the end
// of its first paint; --stay keeps it running (for the X server's first frame);
// --compare grabs its window and the program's and prints whether they are the same.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QShortcut>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/application.h"
#include "bench/startup_report.h"
#include "core/net.h"
#include "ui/application_title.h"
#include "ui/colours.h"
#include "ui/cursors.h"
#include "ui/draw_grid.h"
#include "ui/fonts.h"
#include "ui/program_shortcuts.h"
#include "windows/main_window.h"

namespace {

class Client : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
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

class SameLook : public QMainWindow {
public:
    SameLook() {
        setObjectName("Form1");
        setWindowTitle(ApplicationTitle());
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        setFont(WindowsFont("Tahoma", 11));
        buildControls();
        buildMenus();
        for (int index = 1; index <= 6; ++index) {
            auto* key = new QShortcut(QKeySequence(Qt::Key_0 + index), this);
            key->setContext(Qt::WindowShortcut);
            key->setAutoRepeat(false);
        }
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        layout()->activate();
        move(337, 189);
        // The program's own cursor files: beside this program, else in the build
        // folder above it, where the program finds them.
        const QString here = QCoreApplication::applicationDirPath();
        cursors_.loadArrowCursors(QFileInfo::exists(here + "/cursors") ? here : here + "/..");
        tips_->setText(QString::fromUtf8(kTips));
        tips_->adjustSize();
    }

private:
    void buildControls() {
        auto* client = new Client(this);
        client->setFixedSize(436, 371);
        client->setAutoFillBackground(true);
        QPalette pal = client->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::Button));
        client->setPalette(pal);
        client->setAccessibleName(QString::fromUtf8("Würfelnetz"));
        setCentralWidget(client);
        const auto face = [client](int n, int left, int top) {
            auto* grid = new DrawGrid(client, QStringLiteral("cubes%1").arg(n), 3, 3);
            grid->move(left, top);
            grid->onDrawCell = [](DrawGrid&, int, int, QPainter& p, const QRect& r) { p.fillRect(r, StickerColour(0)); };
            grid->setAccessibleName(QString::fromUtf8("Fläche %1").arg(n));
            return grid;
        };
        DrawGrid* top = face(5, 120, 31);
        DrawGrid* left = face(1, 23, 128);
        DrawGrid* front = face(3, 120, 128);
        DrawGrid* right = face(4, 216, 128);
        DrawGrid* back = face(6, 313, 128);
        DrawGrid* bottom = face(2, 120, 225);
        auto* bar = new DrawGrid(client, "colorbar", 3, 2);
        bar->move(256, 31);
        bar->setFixedSize(97, 65);
        bar->setCursor(Qt::PointingHandCursor);
        bar->onDrawCell = [bar](DrawGrid&, int x, int y, QPainter& p, const QRect& r) {
            p.fillRect(r, StickerColour(ColourBarIndex(x, y)));
            if (QPoint(x, y) == bar->currentCell()) {
                p.save();
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.adjusted(0, 0, -1, -1));
                p.setPen(QPen(Qt::white, 1));
                p.drawRect(r.adjusted(1, 1, -2, -2));
                p.restore();
            }
        };
        bar->setAccessibleName("Farbleiste");
        bar->setSelectionFollowsCurrent(true);
        auto* paintMode = new QCheckBox("Farbe wählen", client);
        paintMode->setGeometry(24, 40, 89, 17);
        paintMode->setChecked(true);
        auto* title = new QLabel("Bedienungs - Tipps:", client);
        title->setFont(WindowsFont("Comic Sans MS", 16, true));
        title->setGeometry(232, 232, 154, 23);
        tips_ = new QLabel("Label2", client);
        tips_->move(232, 256);
        auto* origin = new QLabel("Ursprung:", client);
        origin->setFont(WindowsFont("Tahoma", 11, true));
        origin->setGeometry(32, 256, 55, 13);
        QWidget::setTabOrder(left, top);
        QWidget::setTabOrder(top, bottom);
        QWidget::setTabOrder(bottom, right);
        QWidget::setTabOrder(right, back);
        QWidget::setTabOrder(back, bar);
        QWidget::setTabOrder(bar, paintMode);
        QWidget::setTabOrder(paintMode, front);
        left->setFocus();
    }

    QAction* entry(QMenu* menu, const char* caption, const QKeySequence& shortcut = {}) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setShortcut(shortcut);
        if (!shortcut.isEmpty()) shortcuts_->add(action);
        return action;
    }

    void buildMenus() {
        shortcuts_ = new ProgramShortcuts(this);
        QMenu* cube = menuBar()->addMenu(QString::fromUtf8("Würfel"));
        entry(cube, "leeren", QKeySequence(Qt::CTRL | Qt::Key_C));
        entry(cube, "auf Standerd setzten", QKeySequence(Qt::CTRL | Qt::Key_D));
        entry(cube, "Verdrehen Level 1", QKeySequence(Qt::CTRL | Qt::Key_F1));
        entry(cube, "Verdrehen Level 2", QKeySequence(Qt::CTRL | Qt::Key_F2));
        entry(cube, "Verdrehen Level 3", QKeySequence(Qt::CTRL | Qt::Key_F3));
        entry(cube, "Verdrehen zufällig", QKeySequence(Qt::CTRL | Qt::Key_F4));
        cube->addSeparator();
        entry(cube, "Speichern", QKeySequence(Qt::CTRL | Qt::Key_S));
        entry(cube, "Öffnen", QKeySequence(Qt::CTRL | Qt::Key_O));
        QMenu* view = menuBar()->addMenu("Ansicht");
        const std::array<QAction*, 6> checkable{
            entry(view, "Dreh-Formular einblenden", QKeySequence(Qt::CTRL | Qt::Key_E)),
            entry(view, "Ereignislog einblenden", QKeySequence(Qt::CTRL | Qt::Key_L)),
            entry(view, "3D Ansicht", QKeySequence(Qt::CTRL | Qt::Key_A)),
            entry(view, "Zugfolge einblenden", QKeySequence(Qt::CTRL | Qt::Key_T)),
            entry(view, "Farben als Ziffern"),
            entry(view, "Drehungen zeigen"),
        };
        QMenu* edit = menuBar()->addMenu("Bearbeiten");
        entry(edit, "Rückgängig", QKeySequence(Qt::CTRL | Qt::Key_Z))->setEnabled(false);
        QAction* redo = entry(edit, "Wiederholen", QKeySequence(Qt::CTRL | Qt::Key_Y));
        redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
        redo->setEnabled(false);
        QMenu* extras = menuBar()->addMenu("Extras");
        entry(extras, "Würfel prüfen", QKeySequence(Qt::CTRL | Qt::Key_P));
        QAction* solution = entry(extras, "Lösung", QKeySequence(Qt::CTRL | Qt::Key_R));
        QMenu* help = menuBar()->addMenu("Hilfe");
        QAction* about = entry(help, "Über...");
        menuBar()->setAccessibleName(QString::fromUtf8("Menüleiste"));
        for (QMenu* menu : {cube, edit, view, extras, help}) menu->setAccessibleName(menu->title());
        for (QAction* a : checkable) a->setCheckable(true);
        solution->setCheckable(true);
        about->setCheckable(true);
    }

    ProgramShortcuts* shortcuts_ = nullptr;
    QLabel* tips_ = nullptr;
    CursorRegistry cursors_;
};

QImage Shown(QWidget& window) {
    window.show();
    for (int k = 0; k < 20; ++k) QCoreApplication::processEvents();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    const bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
    const bool compare = argc > 1 && std::strcmp(argv[1], "--compare") == 0;
    QApplication app(argc, argv);
    PrepareApplication(app);
    if (compare) {
        // Both windows as they first show, one after the other.
        QImage look;
        {
            SameLook window;
            look = Shown(window);
        }
        auto program = std::make_unique<ProgramWindows>();
        const QImage real = Shown(program->mainWindow());
        std::printf("same_look_size %dx%d\nprogram_size %dx%d\npixel_identical %d\n", look.width(), look.height(), real.width(),
                    real.height(), look == real ? 1 : 0);
        return look == real ? 0 : 1;
    }
    SameLook window;
    // Staying, it runs as the program does, with no watcher in its event loop.
    std::unique_ptr<FirstPaintWatcher> watcher;
    if (!stay) watcher = std::make_unique<FirstPaintWatcher>(sinceMain);
    window.show();
    return QApplication::exec();
}
