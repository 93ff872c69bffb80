// The five windows without a mouse and through a screen reader's eyes: names and roles of every control,
// cells that name their stickers, painting and turning by keys, and colour numbers over the stickers.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/document.h"
#include "gui/support/gui_support.h"
#include "ui/draw_grid.h"
#include "ui/spin_edit.h"
#include "windows/about_window.h"
#include "windows/cube_view_window.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"
#include "windows/move_sequence_window.h"
#include "windows/solution_window.h"
#include "windows/turn_dialog.h"

namespace {

const QStringList kColourNames{"leer", "grün", "grau", "gelb", "blau", "rot", "weiß"};

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// The cell (x, y) of a grid as a screen reader reaches it: row y, column x of the table.
QAccessibleInterface* Cell(DrawGrid* grid, int x, int y) { return Accessible(grid)->tableInterface()->cellAt(y, x); }

QString CellName(DrawGrid* grid, int x, int y) { return Cell(grid, x, y)->text(QAccessible::Name); }

// Every object below `root` whose name is empty, as "role path" for the failure message.
void Nameless(QAccessibleInterface* root, const QString& path, QStringList& found) {
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child) continue;
        // A table's corner button is Qt's own and has no widget to name.
        if (root->role() == QAccessible::Table && child->role() == QAccessible::Pane && !child->object()) continue;
        const QString here = path + "/" + QString::number(int(child->role()), 16);
        // A status line that shows nothing reads as nothing; its description says what it is for.
        const bool emptyStatus = child->role() == QAccessible::StaticText && !child->text(QAccessible::Description).isEmpty();
        if (child->role() != QAccessible::Separator && !emptyStatus && child->text(QAccessible::Name).trimmed().isEmpty())
            found << here + (child->object() ? " " + child->object()->objectName() : QString());
        if (child->role() == QAccessible::NoRole) found << here + " without a role";
        Nameless(child, here, found);
    }
}

// Every sticker different in colour from its neighbours, so a cell read from the wrong place shows.
CubeFaces Patterned() {
    CubeFaces cube{};
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) cube(f, c, r) = (f + 2 * c + 4 * r) % 7;
    return cube;
}

// A key as the user types it, to whatever holds the keyboard focus now.
void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, mods);
}

bool FocusOn(QWidget* widget) {
    return QTest::qWaitFor([widget] { return widget->hasFocus(); }, 2000);
}

// Pixels of a cell that are not its sticker colour, and whether each is the expected ink.
struct CellInk {
    int count = 0;
    int other = 0;
};
// The cell's pixels inside its two-pixel rim, where the colour bar marks the chosen colour.
CellInk InkOf(DrawGrid* grid, int x, int y, QColor sticker, QColor ink) {
    const QImage image = grid->grab().toImage().copy(grid->cellRect(x, y).adjusted(2, 2, -2, -2));
    CellInk found;
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) {
            const QColor c = image.pixelColor(px, py);
            if (c == sticker) continue;
            c == ink ? ++found.count : ++found.other;
        }
    return found;
}

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<AppWindows> windows;

    // The keyboard in the main window, on cubes1 as at start.
    void StartAtTheNet() {
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        QVERIFY(FocusOn(Main()->faceGrid(1)));
    }

    // Moves the keyboard along the window's tab order until it reaches `target`.
    void TabTo(QWidget* target) {
        for (int i = 0; i < 10 && !target->hasFocus(); ++i) Key(Qt::Key_Tab);
        QVERIFY(target->hasFocus());
    }

private Q_SLOTS:
    void init() { QVERIFY((windows = StartedWindows())); }
    void cleanup() { windows.reset(); }

    void everyControlHasItsRoleAndName() {
        struct Control {
            const char* row;
            std::function<QObject*()> widget;
            QAccessible::Role role;
            QString name;
        };
        const Control controls[]{
            {"main window", [] { return Main(); }, QAccessible::Window, "Vardel Cube"},
            {"cubes1", [] { return Main()->faceGrid(1); }, QAccessible::Table, "Fläche 1"},
            {"cubes6", [] { return Main()->faceGrid(6); }, QAccessible::Table, "Fläche 6"},
            {"colorbar", [] { return Main()->colourBar(); }, QAccessible::Table, "Farbleiste"},
            {"set_color", [] { return Main()->paintModeBox(); }, QAccessible::CheckBox, "Farbe wählen"},
            {"Label1", [] { return Main()->tipsTitle(); }, QAccessible::StaticText, "Bedienungs - Tipps:"},
            {"Label3", [] { return Main()->originLabel(); }, QAccessible::StaticText, "Ursprung:"},
            {"menu bar", [] { return Main()->menuBar(); }, QAccessible::MenuBar, "Menüleiste"},
            {"menu Würfel", [] { return Main()->cubeMenu(); }, QAccessible::PopupMenu, "Würfel"},
            {"menu Bearbeiten", [] { return Main()->editMenu(); }, QAccessible::PopupMenu, "Bearbeiten"},
            {"menu Ansicht", [] { return Main()->viewMenu(); }, QAccessible::PopupMenu, "Ansicht"},
            {"menu Hilfe", [] { return Main()->helpMenu(); }, QAccessible::PopupMenu, "Hilfe"},
            {"turn dialog", [] { return Dialog(); }, QAccessible::Window, "Dreh-Formular"},
            {"SpinEdit1", [] { return Dialog()->dimensionField(); }, QAccessible::SpinBox, "Dimension:"},
            {"SpinEdit2", [] { return Dialog()->columnField(); }, QAccessible::SpinBox, "Spalte:"},
            {"SpinEdit3", [] { return Dialog()->distanceField(); }, QAccessible::SpinBox, "Drehweite:"},
            {"SpinEdit4", [] { return Dialog()->directionField(); }, QAccessible::SpinBox, "Drehrichtung:"},
            {"SpinEdit4's text", [] { return Dialog()->directionField()->Editor(); }, QAccessible::EditableText,
             "Drehrichtung:"},
            {"SpinEdit1 up", [] { return Dialog()->dimensionField()->UpButton(); }, QAccessible::Button, "höher"},
            {"SpinEdit3 down", [] { return Dialog()->distanceField()->DownButton(); }, QAccessible::Button, "tiefer"},
            {"Label4", [] { return Dialog()->directionLabel(); }, QAccessible::StaticText, "Drehrichtung:"},
            {"Button2 Drehen", [] { return Dialog()->turnButton(); }, QAccessible::Button, "Drehen"},
            {"event log", [] { return EventLog(); }, QAccessible::Window, "Ereignis Log"},
            {"log", [] { return EventLog()->memo(); }, QAccessible::EditableText, "Ereignis Log"},
            {"about window", [] { return About(); }, QAccessible::Window, "Vardel Cube v1.0"},
            {"Image1", [] { return About()->picture(); }, QAccessible::Graphic,
             "Bild: ein Würfel mit gedrehten Schichten"},
            {"about Label2", [] { return About()->versionLabel(); }, QAccessible::StaticText, "Version 1.0.0.1"},
            {"Panel1 closes", [] { return About()->closePanel(); }, QAccessible::Button, "Schließen"},
            {"3D view", [] { return View(); }, QAccessible::Window, "3D Ansicht"},
            {"3D Panel1", [] { return View()->panel(); }, QAccessible::Pane, "Steuerung"},
            {"XRot", [] { return View()->xSpeedBar(); }, QAccessible::ScrollBar, "X Rotate:"},
            {"YRot", [] { return View()->ySpeedBar(); }, QAccessible::ScrollBar, "Y Rotate:"},
            {"ZRot", [] { return View()->zSpeedBar(); }, QAccessible::ScrollBar, "Z Rotate:"},
            {"X label", [] { return View()->xLabel(); }, QAccessible::StaticText, "X Rotate:"},
            {"Button1", [] { return View()->resetButton(); }, QAccessible::Button, "Reset"},
            {"Button2", [] { return View()->playPauseButton(); }, QAccessible::Button, "Play/ Pause"},
            {"CheckBox2", [] { return View()->stopOnReleaseBox(); }, QAccessible::CheckBox, "stoppen on mouse up"},
        };
        for (const Control& c : controls) {
            QAccessibleInterface* a = Accessible(c.widget());
            QVERIFY2(a, c.row);
            QVERIFY2(a->role() == c.role, qPrintable(QString("%1: role %2").arg(c.row).arg(int(a->role()), 0, 16)));
            QVERIFY2(a->text(QAccessible::Name) == c.name, qPrintable(QString("%1: \"%2\"").arg(c.row, a->text(QAccessible::Name))));
        }
        // The labels that reset a speed and the about window's panel can be pressed by a screen reader too.
        View()->xSpeedBar()->setValue(20);
        Accessible(View()->xLabel())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(View()->xSpeedBar()->value(), 0);
        Main()->aboutAction()->trigger();
        QVERIFY(About()->isVisible());
        Accessible(About()->closePanel())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!About()->isVisible());
        QVERIFY(!Main()->aboutAction()->isChecked());
    }

    void nothingInAnyWindowIsNameless() {
        for (QWidget* window : std::initializer_list<QWidget*>{Main(), reinterpret_cast<QWidget*>(Dialog()),
                                                                reinterpret_cast<QWidget*>(EventLog()),
                                                                reinterpret_cast<QWidget*>(About()),
                                                                reinterpret_cast<QWidget*>(View()),
                                                                reinterpret_cast<QWidget*>(Sequence()),
                                                                reinterpret_cast<QWidget*>(Main()->solutionWindow())}) {
            QStringList nameless;
            Nameless(Accessible(window), window->objectName(), nameless);
            QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(", ")));
        }
        // every menu entry, by its caption
        for (QMenu* menu : {Main()->cubeMenu(), Main()->editMenu(), Main()->viewMenu(), Main()->extrasMenu(), Main()->helpMenu()}) {
            QAccessibleInterface* m = Accessible(menu);
            QCOMPARE(m->childCount(), menu->actions().size());
            for (int i = 0; i < m->childCount(); ++i) {
                QAction* action = menu->actions()[i];
                QCOMPARE(m->child(i)->role(), action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem);
                if (!action->isSeparator()) QCOMPARE(m->child(i)->text(QAccessible::Name), action->text());
            }
        }
    }

    void faceCellsNameTheirStickersAsTheNetShowsThem() {
        SetCube(Patterned());
        for (int face = 1; face <= 6; ++face) {
            DrawGrid* grid = Main()->faceGrid(face);
            QAccessibleTableInterface* table = Accessible(grid)->tableInterface();
            QCOMPARE(table->rowCount(), 3);
            QCOMPARE(table->columnCount(), 3);
            QCOMPARE(Accessible(grid)->childCount(), 9);
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y) {
                    // the name says where the cell is, reached from anywhere, and what the eye sees in it
                    const QString name = CellName(grid, x, y);
                    const QString place = QStringLiteral("Fläche %1, Zeile %2, Spalte %3: ").arg(face).arg(y + 1).arg(x + 1);
                    QVERIFY2(name.startsWith(place), qPrintable(name));
                    const int index = int(kColourNames.indexOf(name.mid(place.size())));
                    QVERIFY2(index >= 0, qPrintable(name));
                    QCOMPARE(CellColour(grid, x, y), Palette(index));
                    QCOMPARE(Cell(grid, x, y)->role(), QAccessible::Cell);
                    QVERIFY(!Cell(grid, x, y)->state().selected);
                }
        }
        // face 6 as the net shows it: its top-left cell is the stored column 3
        CubeFaces cube{};
        cube(6, 3, 1) = 5;
        cube(6, 1, 1) = 4;
        cube(2, 2, 3) = 6;
        SetCube(cube);
        QCOMPARE(CellName(Main()->faceGrid(6), 0, 0), QString("Fläche 6, Zeile 1, Spalte 1: rot"));
        QCOMPARE(CellName(Main()->faceGrid(6), 2, 0), QString("Fläche 6, Zeile 1, Spalte 3: blau"));
        QCOMPARE(CellName(Main()->faceGrid(2), 1, 2), QString("Fläche 2, Zeile 3, Spalte 2: weiß"));
        QCOMPARE(CellName(Main()->faceGrid(2), 2, 1), QString("Fläche 2, Zeile 2, Spalte 3: leer"));
    }

    void colourBarNamesItsColoursAndMarksTheChosenOne() {
        DrawGrid* bar = Main()->colourBar();
        QAccessibleTableInterface* table = Accessible(bar)->tableInterface();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->columnCount(), 3);
        // the chosen colour says so in its name
        const QStringList rows[]{{"grün, gewählt", "grau", "gelb"}, {"blau", "rot", "weiß"}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) QCOMPARE(CellName(bar, x, y), rows[y][x]);
        QVERIFY(Cell(bar, 0, 0)->state().selected);
        QCOMPARE(table->selectedCells(), QList<QAccessibleInterface*>{Cell(bar, 0, 0)});
        bar->setCurrentCell({1, 1});
        QVERIFY(Cell(bar, 1, 1)->state().selected);
        QVERIFY(!Cell(bar, 0, 0)->state().selected);
        QCOMPARE(table->selectedCellCount(), 1);
        QCOMPARE(CellName(bar, 1, 1), QString("rot, gewählt"));
        QCOMPARE(CellName(bar, 0, 0), QString("grün"));
        bar->setCurrentCell({0, 0});
    }

    void digitsChooseTheColourFromAnywhereInTheMainWindow() {
        StartAtTheNet();
        struct Case {
            Qt::Key key;
            QWidget* (*focus)();
            QPoint cell;
        };
        const Case cases[]{
            {Qt::Key_5, [] { return static_cast<QWidget*>(Main()->faceGrid(1)); }, {1, 1}},
            {Qt::Key_3, [] { return static_cast<QWidget*>(Main()->faceGrid(4)); }, {2, 0}},
            {Qt::Key_6, [] { return static_cast<QWidget*>(Main()->paintModeBox()); }, {2, 1}},
            {Qt::Key_4, [] { return static_cast<QWidget*>(Main()->colourBar()); }, {0, 1}},
            {Qt::Key_1, [] { return static_cast<QWidget*>(Main()->faceGrid(3)); }, {0, 0}},
            {Qt::Key_2, [] { return static_cast<QWidget*>(Main()->faceGrid(6)); }, {1, 0}},
        };
        for (const Case& c : cases) {
            TabTo(c.focus());
            Key(c.key);
            QCOMPARE(Main()->colourBar()->currentCell(), c.cell);
            QCOMPARE(Main()->selectedColour(), c.key - Qt::Key_0);
            QVERIFY(Cell(Main()->colourBar(), c.cell.x(), c.cell.y())->state().selected);
        }
        // keys that name no colour choose none
        for (Qt::Key key : {Qt::Key_0, Qt::Key_7, Qt::Key_9}) {
            Key(key);
            QCOMPARE(Main()->colourBar()->currentCell(), QPoint(1, 0));
        }
        // the keypad's digits too
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_6, Qt::KeypadModifier);
        QCOMPARE(Main()->selectedColour(), 6);
    }

    void digitsTypedIntoAnotherWindowStayThere() {
        Main()->turnDialogAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Dialog()));
        Dialog()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Dialog()));
        QLineEdit* field = Dialog()->columnField()->Editor();
        field->setFocus();
        QVERIFY(FocusOn(field));
        field->clear();
        QTest::keyClick(field, Qt::Key_3);
        QCOMPARE(field->text(), QString("3"));
        QCOMPARE(Main()->colourBar()->currentCell(), QPoint(0, 0));
    }

    void spaceOrEnterPaintsTheCurrentCellAsALeftPressWould() {
        StartAtTheNet();
        const std::size_t stepsBefore = Doc().undoCount();
        // yellow on cubes1's centre: the stored sticker (1, 2, 2)
        Key(Qt::Key_3);
        Key(Qt::Key_Right);
        Key(Qt::Key_Down);
        Key(Qt::Key_Space);
        QCOMPARE(Doc().stickers()(1, 2, 2), 3);
        QCOMPARE(CellName(Main()->faceGrid(1), 1, 1), QString("Fläche 1, Zeile 2, Spalte 2: gelb"));
        QCOMPARE(Doc().undoCount(), stepsBefore + 1);
        QCOMPARE(QString::fromStdString(Doc().undoName()), QString("Malen"));
        QCOMPARE(LogLines().size(), 2);  // painting writes no log line

        // white with Return on cubes6's cell (0, 1), which is the stored sticker (6, 3, 2)
        Key(Qt::Key_6);
        TabTo(Main()->faceGrid(6));
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
        QCOMPARE(Doc().stickers()(6, 3, 2), 6);
        QCOMPARE(CellName(Main()->faceGrid(6), 0, 1), QString("Fläche 6, Zeile 2, Spalte 1: weiß"));
        QCOMPARE(Doc().undoCount(), stepsBefore + 2);

        // the keypad's Enter, with Shift and Ctrl held: a left press paints whatever the keys
        Key(Qt::Key_4);
        Key(Qt::Key_Right);
        Key(Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(Doc().stickers()(6, 2, 2), 4);
        QCOMPARE(Doc().undoCount(), stepsBefore + 3);
        QCOMPARE(LogLines().size(), 2);
        // shown at once (read with the keyboard elsewhere: the focus mark tints the current cell)
        Main()->paintModeBox()->setFocus();
        QVERIFY(FocusOn(Main()->paintModeBox()));
        QCOMPARE(CellColour(Main()->faceGrid(1), 1, 1), Palette(3));
        QCOMPARE(CellColour(Main()->faceGrid(6), 0, 1), Palette(6));
        QCOMPARE(CellColour(Main()->faceGrid(6), 1, 1), Palette(4));

        // one undo step takes one keyboard paint back, as it does a click's
        QCOMPARE(Main()->undoAction()->text(), QString("Rückgängig: Malen"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Doc().undoCount(), stepsBefore + 2);
        QCOMPARE(Doc().stickers()(6, 2, 2), 0);
        QCOMPARE(CellName(Main()->faceGrid(6), 1, 1), QString("Fläche 6, Zeile 2, Spalte 2: leer"));
    }

    void spaceOrEnterTurnsInTurnMode_data() {
        QTest::addColumn<int>("face");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<QString>("line");
        // the worked examples of a left press: distance 1, Shift and Ctrl as for the mouse
        const auto none = Qt::KeyboardModifiers();
        QTest::newRow("centre of cubes3") << 3 << QPoint(1, 1) << int(Qt::Key_Space) << none
                                          << "Drehe: Dimension: 3  Spalte: 1  Drehweite: 1  rechts rum";
        QTest::newRow("centre of cubes3, Ctrl") << 3 << QPoint(1, 1) << int(Qt::Key_Space)
                                                << Qt::KeyboardModifiers(Qt::ControlModifier)
                                                << "Drehe: Dimension: 3  Spalte: 1  Drehweite: 1  links rum";
        QTest::newRow("centre of cubes3, Shift") << 3 << QPoint(1, 1) << int(Qt::Key_Return)
                                                 << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                                 << "Drehe: Dimension: 3  Spalte: 1  Drehweite: 1  links rum";
        QTest::newRow("centre of cubes3, Shift+Ctrl") << 3 << QPoint(1, 1) << int(Qt::Key_Return)
                                                      << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier)
                                                      << "Drehe: Dimension: 3  Spalte: 1  Drehweite: 1  rechts rum";
        QTest::newRow("top-left of cubes3, Shift") << 3 << QPoint(0, 0) << int(Qt::Key_Space)
                                                   << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                                   << "Drehe: Dimension: 2  Spalte: 3  Drehweite: 1  links rum";
        QTest::newRow("top-left of cubes6, shown cell") << 6 << QPoint(0, 0) << int(Qt::Key_Enter)
                                                        << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                                        << "Drehe: Dimension: 1  Spalte: 3  Drehweite: 1  rechts rum";
    }
    void spaceOrEnterTurnsInTurnMode() {
        QFETCH(int, face);
        QFETCH(QPoint, cell);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(QString, line);
        StartAtTheNet();
        Main()->paintModeBox()->setChecked(false);
        DrawGrid* grid = Main()->faceGrid(face);
        TabTo(grid);
        for (int i = 0; i < cell.x(); ++i) Key(Qt::Key_Right);
        for (int i = 0; i < cell.y(); ++i) Key(Qt::Key_Down);
        QCOMPARE(grid->currentCell(), cell);
        const std::size_t steps = Doc().undoCount();
        Key(Qt::Key(key), mods);
        QCOMPARE(LogLines().mid(2), QStringList{line});
        QCOMPARE(Doc().undoCount(), steps + 1);
        QCOMPARE(grid->currentCell(), cell);
    }

    void aTurnByKeyRenamesTheCellsItMoves() {
        StartAtTheNet();
        Main()->solvedAction()->trigger();  // every face its own colour, and turn mode
        DrawGrid* left = Main()->faceGrid(1);
        QCOMPARE(CellName(left, 0, 0), QString("Fläche 1, Zeile 1, Spalte 1: grün"));
        // cubes1's top-left cell shows an up arrow: its column moves up, and the face below (2) comes in
        Key(Qt::Key_Space);
        for (int y = 0; y < 3; ++y)
            QCOMPARE(CellName(left, 0, y), QStringLiteral("Fläche 1, Zeile %1, Spalte 1: grau").arg(y + 1));
        QCOMPARE(CellName(left, 1, 0), QString("Fläche 1, Zeile 1, Spalte 2: grün"));
        // and went on over the top edge onto face 5, whose left edge it meets: its row next to face 6
        for (int x = 0; x < 3; ++x)
            QCOMPARE(CellName(Main()->faceGrid(5), x, 0), QStringLiteral("Fläche 5, Zeile 1, Spalte %1: grün").arg(x + 1));
        // Ctrl turns it back
        Key(Qt::Key_Space, Qt::ControlModifier);
        for (int y = 0; y < 3; ++y)
            QCOMPARE(CellName(left, 0, y), QStringLiteral("Fläche 1, Zeile %1, Spalte 1: grün").arg(y + 1));
    }

    void colourDigitsAreOffAtStartAndWriteEachNumber() {
        QAction* digits = Main()->colourDigitsAction();
        QVERIFY(digits);
        QCOMPARE(digits->objectName(), QString("FarbenAlsZiffern1"));
        QVERIFY(digits->isCheckable());
        QVERIFY(!digits->isChecked());
        QCOMPARE(Main()->viewMenu()->actions().indexOf(digits), 4);  // after the four windows' entries

        SetCube(Patterned());
        // The focus mark is ink of its own: the keyboard goes to the check box.
        Main()->paintModeBox()->setFocus();
        const QImage plain = Main()->clientArea()->grab().toImage();
        // off, every cell is one solid colour as it always was
        for (int face = 1; face <= 6; ++face)
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y) {
                    DrawGrid* grid = Main()->faceGrid(face);
                    const CellInk ink = InkOf(grid, x, y, CellColour(grid, x, y), Qt::black);
                    QCOMPARE(ink.count + ink.other, 0);
                }

        digits->trigger();
        QVERIFY(digits->isChecked());
        QCOMPARE(Doc().undoCount(), std::size_t(1));  // the view changes, the cube does not

        // the ink each sticker colour reads best under: black on the light ones, white on the dark ones
        struct Case {
            int colour;
            QColor ink;
        };
        const Case cases[]{{1, Qt::white}, {2, Qt::black}, {3, Qt::black}, {4, Qt::white}, {5, Qt::black}, {6, Qt::black}};
        CubeFaces solid{};
        FillStandardCube(solid);
        SetCube(solid);
        for (const Case& c : cases) {
            // the face of that colour, and the colour bar's cell of it
            for (DrawGrid* grid : {Main()->faceGrid(c.colour), Main()->colourBar()}) {
                const QPoint cell = grid == Main()->colourBar() ? QPoint((c.colour - 1) % 3, (c.colour - 1) / 3) : QPoint(1, 1);
                const CellInk ink = InkOf(grid, cell.x(), cell.y(), Palette(c.colour), c.ink);
                QVERIFY2(ink.count >= 25, qPrintable(QString("%1 %2: %3 ink pixels").arg(grid->objectName()).arg(c.colour).arg(ink.count)));
                QCOMPARE(ink.other, 0);
            }
        }
        // an empty sticker has no number
        SetCube(CubeFaces{});
        const CellInk empty = InkOf(Main()->faceGrid(2), 0, 0, Palette(0), Qt::black);
        QCOMPARE(empty.count + empty.other, 0);

        // each number has its own shape
        SetCube(solid);
        QList<QImage> shapes;
        for (int face = 1; face <= 6; ++face) {
            QImage cell = Main()->faceGrid(face)->grab().toImage().copy(Main()->faceGrid(face)->cellRect(1, 1));
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x)
                    cell.setPixelColor(x, y, cell.pixelColor(x, y) == Palette(face) ? Qt::white : Qt::black);
            QVERIFY(!shapes.contains(cell));
            shapes << cell;
        }

        // off again, the net is pixel for pixel what it was
        SetCube(Patterned());
        digits->trigger();
        QVERIFY(!digits->isChecked());
        QCOMPARE(Main()->clientArea()->grab().toImage(), plain);
    }

    void colourDigitsAreNotKeptForTheNextRun() {
        Main()->colourDigitsAction()->trigger();
        QVERIFY(Main()->colourDigitsAction()->isChecked());
        windows.reset();
        QVERIFY((windows = StartedWindows()));
        QVERIFY(!Main()->colourDigitsAction()->isChecked());
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
