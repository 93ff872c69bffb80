// The main window: start state, layout, menus, the two whole-cube commands, painting, the error box.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/application.h"
#include "ui/error_box.h"
#include "windows/cube_view_window.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"
#include "windows/about_window.h"
#include "windows/turn_dialog.h"
#include "core/system_error.h"
#include "gui/support/gui_support.h"
#include "ui/draw_grid.h"

namespace {

// Drops the two lines the log holds at start, the heading "Ereignis Log:" and an empty line, so a
// test compares just what its own commands wrote. With two lines or fewer the result is an empty
// list.
QStringList LinesAfterStart() { return LogLines().mid(2); }

}  // namespace

// Qt Test runs the private slots one by one, with init() before and cleanup() after each of them
// and each data row, so no test sees the stickers, log or window state another one left. A slot
// whose name ends in _data fills the table for the slot of the same name without that ending.
// Tests act through menu entries or simulated input, then compare the document, the log and pixels
// taken from the grids.
class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // The inner parentheses mark the assignment as intended; QVERIFY then tests the new pointer.
    // If it is null the test function does not run.
    void init() {
        QVERIFY((windows = StartedWindows()));
    }
    // Runs after a failed test too, so the old windows are gone before init() makes the next set.
    void cleanup() { windows.reset(); }

    void startsWithOnlyTheEmptyMainWindow() {
        QVERIFY(Main()->isVisible());
        // A failed QVERIFY returns from the slot at once, so the first visible tool window ends
        // the test.
        for (QWidget* w : std::initializer_list<QWidget*>{Dialog(), EventLog(), About(), View()})
            QVERIFY(!w->isVisible());
        QVERIFY(Main()->paintModeBox()->isChecked());
        // An entry that cannot be ticked reports false as well, so the loop can go over all
        // entries without sorting them.
        for (QMenu* menu : Main()->menuBar()->findChildren<QMenu*>())
            for (QAction* a : menu->actions()) QVERIFY2(!a->isChecked(), qPrintable(a->objectName()));
        for (int face = 1; face <= 6; ++face)
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y) {
                    // Stickers count columns and rows from 1, grid cells from 0. Face 6 is shown
                    // mirrored, but with every sticker 0 the plain mapping gives the same result.
                    QCOMPARE(Doc().stickers()(face, x + 1, y + 1), 0);
                    QCOMPARE(CellColour(Main()->faceGrid(face), x, y), Palette(0));
                }
        // These are the two lines that LinesAfterStart() cuts off; a change to the log's start
        // text must keep both in step.
        QCOMPARE(LogLines(), (QStringList{"Ereignis Log:", ""}));
        QCOMPARE(Main()->colourBar()->currentCell(), QPoint(0, 0));
        // Bar cell (0, 0) stands for colour 1, since the colour is 3 * y + x + 1; 0 is the empty
        // sticker and has no cell in the bar.
        QCOMPARE(Main()->selectedColour(), 1);
    }

    // The program makes the turn dialog, the about window, the 3D view and the
    // Lösung window at their first use; each entry still shows its window.
    void toolWindowsMadeAtFirstUse_data() {
        // The entry is the object name of the menu action, the title is the window title expected
        // after it is triggered.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::newRow("turn dialog") << "Control1" << "Dreh-Formular";
        QTest::newRow("3D view") << "N3DAnsicht1" << "3D Ansicht";
        QTest::newRow("about") << "ber1" << "Vardel Cube v1.0";
        QTest::newRow("solution") << "Loesung1" << "Lösung";
    }
    void toolWindowsMadeAtFirstUse() {
        QFETCH(QString, entry);
        QFETCH(QString, title);
        // The search below goes over every top-level window of the application, so the windows
        // made by init() must go first or their titles would be counted too. The later reset in
        // cleanup() then finds an empty pointer, which is harmless.
        windows.reset();
        ProgramWindows program;  // as main() makes it
        program.mainWindow().show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.mainWindow()));
        // Looks windows up by title because before the first trigger there may be no window object
        // to ask.
        const auto shownTitles = [] {
            QStringList titles;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible()) titles << w->windowTitle();
            return titles;
        };
        QVERIFY(!shownTitles().contains(title));
        program.mainWindow().findChild<QAction*>(entry)->trigger();
        QVERIFY2(shownTitles().contains(title), qPrintable(shownTitles().join(", ")));
        // The second trigger must hide the window again: the entry works as a switch.
        program.mainWindow().findChild<QAction*>(entry)->trigger();
        QVERIFY(!shownTitles().contains(title));
    }

    void windowIsFixedAndPlaced() {
        QCOMPARE(Main()->windowTitle(), QString("Vardel Cube"));
        QCOMPARE(Main()->clientArea()->size(), QSize(436, 371));
        QCOMPARE(Main()->pos(), QPoint(337, 189));
        QVERIFY(!(Main()->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(Main()->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(Main()->minimumSize(), Main()->maximumSize());
        // The 371 pixels belong to the client area alone; the menu bar's height comes on top and
        // depends on the style and font, so it is read and not written as a number.
        QCOMPARE(Main()->height(), 371 + Main()->menuBar()->height());
    }

    // A face grid is 97 pixels wide and high: three cells of 30 pixels with one line after each
    // make 93, and the border adds two on either side. The positions are relative to the client
    // area, below the menu bar.
    void controlsSitWhereTheyBelong_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("cubes5") << "cubes5" << QRect(120, 31, 97, 97);
        QTest::newRow("cubes1") << "cubes1" << QRect(23, 128, 97, 97);
        QTest::newRow("cubes3") << "cubes3" << QRect(120, 128, 97, 97);
        QTest::newRow("cubes4") << "cubes4" << QRect(216, 128, 97, 97);
        QTest::newRow("cubes6") << "cubes6" << QRect(313, 128, 97, 97);
        QTest::newRow("cubes2") << "cubes2" << QRect(120, 225, 97, 97);
        QTest::newRow("colorbar") << "colorbar" << QRect(256, 31, 97, 65);
        QTest::newRow("set_color") << "set_color" << QRect(24, 40, 89, 17);
        QTest::newRow("Label1") << "Label1" << QRect(232, 232, 154, 23);
        QTest::newRow("Label3") << "Label3" << QRect(32, 256, 55, 13);
    }
    void controlsSitWhereTheyBelong() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        auto* w = Main()->clientArea()->findChild<QWidget*>(name);
        // Stops here when no widget has that name, before the pointer is used.
        QVERIFY(w);
        QCOMPARE(w->geometry(), geometry);
    }

    void labelsCarryTheirTexts() {
        QCOMPARE(Main()->tipsTitle()->text(), QString("Bedienungs - Tipps:"));
        QVERIFY(Main()->tipsTitle()->font().bold());
        QCOMPARE(Main()->originLabel()->text(), QString("Ursprung:"));
        QVERIFY(Main()->originLabel()->font().bold());
        QCOMPARE(Main()->paintModeBox()->text(), QString("Farbe wählen"));
        QCOMPARE(Main()->tipsLabel()->pos(), QPoint(232, 256));
        QCOMPARE(Main()->tipsLabel()->text(),
                 QString("Um die erscheinenden Dreh- Pfeile in \nandere Richtungen zu lenken muss die \n"
                         "[shift]-Taste für horizontal vertikal\nÄnderungen gedrückt werden.\n"
                         "Beim durck der [Str]-Taste wird die\nPfeilrichtung umgekehrt."));
        // sized to its text: all six lines fit
        QVERIFY(Main()->tipsLabel()->height() >= 6 * QFontMetrics(Main()->tipsLabel()->font()).lineSpacing() - 1);
    }

    // cellAt() takes points counted from inside the border and gives the cell as column and row.
    // Each cell covers 31 pixels with its line, so 30 is still column 0, 31 to 61 is column 1, 62
    // to 92 is column 2, and 93 or a negative value gives no cell.
    void gridGeometry() {
        DrawGrid* g = Main()->faceGrid(3);
        QCOMPARE(g->cellAt({0, 0}), std::optional<QPoint>(QPoint(0, 0)));
        QCOMPARE(g->cellAt({30, 30}), std::optional<QPoint>(QPoint(0, 0)));
        QCOMPARE(g->cellAt({31, 61}), std::optional<QPoint>(QPoint(1, 1)));
        QCOMPARE(g->cellAt({92, 62}), std::optional<QPoint>(QPoint(2, 2)));
        QCOMPARE(g->cellAt({93, 0}), std::optional<QPoint>());
        QCOMPARE(g->cellAt({-1, 5}), std::optional<QPoint>());
        // 30 x 30 cells with one line after each: cell (1, 0) starts 31 pixels in
        const QImage img = g->grab().toImage();
        // The image includes the two-pixel border, hence the added 2. Cell (0, 0) fills pixels 2
        // to 31, the line is at 32, and cell (1, 0) begins at 33.
        QCOMPARE(img.pixelColor(2 + 31, 2), Palette(0));
        QCOMPARE(img.pixelColor(2 + 29, 2), Palette(0));
        QVERIFY(img.pixelColor(2 + 30, 2) != Palette(0));
        QVERIFY(img.pixelColor(1, 10) != Palette(0));  // border
    }

    // The sunken border, two pixels deep: shadow outside and dark shadow inside at the top
    // and left, light outside and the face colour inside at the bottom and right.
    void gridBorder() {
        DrawGrid* g = Main()->faceGrid(5);
        const QImage img = g->grab().toImage();
        const QPalette& pal = g->palette();
        const int w = g->width(), h = g->height();
        // The points sit where two edges meet. With a width of 97 the outer shadow runs along the
        // top up to x = 95 and the light edge takes the corner at 96; one pixel further in, the
        // dark shadow ends at 94 and the face colour takes 95.
        const struct {
            QPoint at;
            QPalette::ColorRole role;
        } pixels[]{
            {{0, 0}, QPalette::Mid},          {{w - 2, 0}, QPalette::Mid},        {{0, h - 2}, QPalette::Mid},
            {{w - 1, 0}, QPalette::Light},    {{0, h - 1}, QPalette::Light},      {{w - 1, h - 1}, QPalette::Light},
            {{1, 1}, QPalette::Shadow},       {{w - 3, 1}, QPalette::Shadow},     {{1, h - 3}, QPalette::Shadow},
            {{w - 2, 1}, QPalette::Button},   {{1, h - 2}, QPalette::Button},     {{w - 2, h - 2}, QPalette::Button},
            {{w / 2, 1}, QPalette::Shadow},   {{w / 2, h - 2}, QPalette::Button}, {{w - 2, h / 2}, QPalette::Button},
        };
        // Colours are taken from the grid's own palette, so the test holds for other colour
        // schemes; the message names the pixel, which the loop would otherwise hide.
        for (const auto& p : pixels)
            QVERIFY2(img.pixel(p.at) == pal.color(p.role).rgb(), qPrintable(QString("pixel (%1, %2)").arg(p.at.x()).arg(p.at.y())));
    }

    // The focus starts on cubes1 and eight Tab presses lead back to it, so the last step proves
    // that the chain is closed and holds no other control.
    void tabOrder() {
        Main()->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // test has to wait before it reads the focus.
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        QCOMPARE(QApplication::focusWidget(), Main()->faceGrid(1));
        const QStringList expected{"cubes5", "cubes2", "cubes4", "cubes6", "colorbar", "set_color", "cubes3", "cubes1"};
        for (const QString& name : expected) {
            // The key goes to whichever widget has the focus now, as a real key press would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }

    // Walks the table once and checks each row against the action at the same place in its menu,
    // so a moved, renamed or missing entry fails.
    void menusHoldEveryEntry() {
        struct Entry {
            const char* menu;
            const char* name;
            const char* caption;
            const char* shortcut;
        };
        // Rows of one menu must stand in the order the menu shows them; the order of the menus
        // among themselves does not matter. The shortcuts are compared as native text, so they
        // carry the German key names.
        const Entry entries[]{
            {"Datei1", "leeren1", "leeren", "Strg+C"},
            {"Datei1", "aufStanderdsetzten1", "auf Standerd setzten", "Strg+D"},
            {"Datei1", "Verdrehen1", "Verdrehen Level 1", "Strg+F1"},
            {"Datei1", "verdrehen2", "Verdrehen Level 2", "Strg+F2"},
            {"Datei1", "verdrehen3", "Verdrehen Level 3", "Strg+F3"},
            {"Datei1", "verdrehenZufaellig1", "Verdrehen zufällig", "Strg+F4"},
            {"Datei1", "N1", "", ""},
            {"Datei1", "Speichern1", "Speichern", "Strg+S"},
            {"Datei1", "Laden1", "Öffnen", "Strg+O"},
            {"Datei1", "BildSpeichern1", "Bild speichern …", ""},
            {"Bearbeiten1", "Rueckgaengig1", "Rückgängig", "Strg+Z"},
            {"Bearbeiten1", "Wiederholen1", "Wiederholen", "Strg+Y"},
            {"Bearbeiten1", "N2", "", ""},
            {"Bearbeiten1", "ZustandKopieren1", "Zustand kopieren", "Strg+Umschalt+C"},
            {"Bearbeiten1", "ZustandEinfuegen1", "Zustand einfügen", "Strg+Umschalt+V"},
            {"Bearbeiten1", "ZuegeKopieren1", "Züge zum Zustand kopieren", ""},
            {"Ansicht1", "Control1", "Dreh-Formular einblenden", "Strg+E"},
            {"Ansicht1", "Ereignislogeinblenden1", "Ereignislog einblenden", "Strg+L"},
            {"Ansicht1", "N3DAnsicht1", "3D Ansicht", "Strg+A"},
            {"Ansicht1", "Zugfolgeeinblenden1", "Zugfolge einblenden", "Strg+T"},
            {"Ansicht1", "FarbenAlsZiffern1", "Farben als Ziffern", ""},
            {"Ansicht1", "Drehungenzeigen1", "Drehungen zeigen", ""},
            {"Extras1", "Wuerfelpruefen1", "Würfel prüfen", "Strg+P"},
            {"Extras1", "Loesung1", "Lösung", "Strg+R"},
            {"Extras1", "SmartWuerfel1", "Smart-Würfel verbinden …", ""},
            {"Hilfe", "ber1", "Über...", ""},
            {"Hilfe", "Benutzerhandbuch1", "Benutzerhandbuch", "F1"},
        };
        const QList<QAction*> bar = Main()->menuBar()->actions();
        QCOMPARE(bar.size(), 5);
        QCOMPARE(bar[0]->text(), QString("Würfel"));
        QCOMPARE(bar[1]->text(), QString("Ansicht"));
        QCOMPARE(bar[2]->text(), QString("Bearbeiten"));
        QCOMPARE(bar[3]->text(), QString("Extras"));
        QCOMPARE(bar[4]->text(), QString("Hilfe"));
        // Counts the rows already seen for each menu. A menu not met before starts at 0, so the
        // first Datei1 row is checked against action 0, the second against action 1.
        QMap<QString, int> position;
        for (const Entry& e : entries) {
            auto* menu = Main()->findChild<QMenu*>(e.menu);
            QVERIFY2(menu, e.menu);
            const QList<QAction*> actions = menu->actions();
            const int at = position[e.menu]++;
            // Guards the index below when the menu has fewer entries than the table.
            QVERIFY(at < actions.size());
            QAction* a = actions[at];
            QCOMPARE(a->objectName(), QString(e.name));
            // N1 and N2 are the separators, with empty caption and shortcut; any other entry must
            // not be one.
            QCOMPARE(a->isSeparator(), QString(e.name) == "N1" || QString(e.name) == "N2");
            QCOMPARE(a->text(), QString(e.caption));
            QCOMPARE(a->shortcut().toString(QKeySequence::NativeText), QString(e.shortcut));
        }
        // Now each count is the number of rows for that menu, 10 for Datei1, so an entry added to
        // a menu but not to the table fails here.
        for (const char* menu : {"Datei1", "Bearbeiten1", "Ansicht1", "Extras1", "Hilfe"})
            QCOMPARE(Main()->findChild<QMenu*>(menu)->actions().size(), position[menu]);
    }

    void standardCubeColoursEveryFaceAndLeavesPaintMode() {
        Main()->solvedAction()->trigger();
        QCOMPARE(LinesAfterStart(), QStringList{"Würfel auf Standerd gesetzt"});
        QVERIFY(!Main()->paintModeBox()->isChecked());
        for (int face = 1; face <= 6; ++face)
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y) {
                    // Face n is filled with colour n. Each face has a single colour, so the
                    // mirrored display of face 6 makes no difference here.
                    QCOMPARE(Doc().stickers()(face, x + 1, y + 1), face);
                    QCOMPARE(CellColour(Main()->faceGrid(face), x, y), Palette(face));
                }
        // A second run must leave the stickers as they are and still write its line to the log.
        const CubeFaces once = Doc().stickers();
        Main()->solvedAction()->trigger();
        QVERIFY(Doc().stickers() == once);
        QCOMPARE(LinesAfterStart(), (QStringList{"Würfel auf Standerd gesetzt", "Würfel auf Standerd gesetzt"}));
    }

    void clearingKeepsTheMode_data() {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("paint mode") << true;
        QTest::newRow("turn mode") << false;
    }
    // The solved command unticks the paint box, so the wanted mode is set after it and before the
    // clearing.
    void clearingKeepsTheMode() {
        QFETCH(bool, ticked);
        Main()->solvedAction()->trigger();
        Main()->paintModeBox()->setChecked(ticked);
        Main()->clearAction()->trigger();
        QCOMPARE(Main()->paintModeBox()->isChecked(), ticked);
        QCOMPARE(LinesAfterStart(), (QStringList{"Würfel auf Standerd gesetzt", "Würfel gelöscht"}));
        // One cell for each face shows that the grids follow; the comparison after it covers all
        // stickers.
        for (int face = 1; face <= 6; ++face) QCOMPARE(CellColour(Main()->faceGrid(face), 1, 1), Palette(0));
        QCOMPARE(Doc().stickers(), CubeFaces{});
    }

    // The centre sticker of face 4 goes from 0 to 4 and back to 0. The two log lines show that
    // each key ran its command exactly once.
    void shortcutsReachTheCommands() {
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        QTest::keyClick(Main(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(Doc().stickers()(4, 2, 2), 4);
        QTest::keyClick(Main(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Doc().stickers()(4, 2, 2), 0);
        QCOMPARE(LinesAfterStart(), (QStringList{"Würfel auf Standerd gesetzt", "Würfel gelöscht"}));
    }

    // On face 6, sticker column c appears in grid column 3 - c, while rows are not turned: column
    // 1 is drawn at x = 2 and column 3 at x = 0.
    void faceSixIsShownMirrored() {
        Main()->solvedAction()->trigger();
        for (int r = 1; r <= 3; ++r) SetSticker(6, 1, r, 5);
        SetSticker(6, 3, 1, 3);
        Main()->repaintNet();
        for (int y = 0; y < 3; ++y) {
            QCOMPARE(CellColour(Main()->faceGrid(6), 2, y), Palette(5));  // farthest from face 4
            QCOMPARE(CellColour(Main()->faceGrid(6), 1, y), Palette(6));
        }
        QCOMPARE(CellColour(Main()->faceGrid(6), 0, 0), Palette(3));
    }

    // Any button paints, whatever the modifiers, and the cell shows it at once.
    void paintingWritesTheSelectedColour_data() {
        // Cell and barCell count from 0 as the grids do; column and row name the sticker, counted
        // from 1, that must change. In the first row, bar cell (2, 1) selects 3 * 1 + 2 + 1 = 6,
        // and cell (0, 1) of face 6 is column 3 - 0 = 3, row 2.
        QTest::addColumn<int>("face");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QPoint>("barCell");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("value");
        const int none = Qt::NoModifier, all = int(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("face 6 is written mirrored") << 6 << QPoint(0, 1) << QPoint(2, 1) << int(Qt::LeftButton) << none << 3 << 2 << 6;
        QTest::newRow("face 2 bottom middle") << 2 << QPoint(1, 2) << QPoint(0, 0) << int(Qt::LeftButton) << none << 2 << 3 << 1;
        QTest::newRow("right with shift ctrl alt") << 3 << QPoint(2, 0) << QPoint(1, 0) << int(Qt::RightButton) << all << 3 << 1 << 2;
        QTest::newRow("middle on face 6") << 6 << QPoint(2, 2) << QPoint(1, 1) << int(Qt::MiddleButton) << none << 1 << 3 << 5;
        QTest::newRow("right on face 5") << 5 << QPoint(0, 0) << QPoint(0, 1) << int(Qt::RightButton) << int(Qt::ShiftModifier) << 1 << 1 << 4;
        QTest::newRow("left with ctrl on face 1") << 1 << QPoint(1, 1) << QPoint(2, 0) << int(Qt::LeftButton) << int(Qt::ControlModifier) << 2 << 2 << 3;
        QTest::newRow("middle with shift on face 4") << 4 << QPoint(0, 2) << QPoint(1, 0) << int(Qt::MiddleButton) << int(Qt::ShiftModifier) << 1 << 3 << 2;
    }
    void paintingWritesTheSelectedColour() {
        QFETCH(int, face);
        QFETCH(QPoint, cell);
        QFETCH(QPoint, barCell);
        QFETCH(int, button);
        QFETCH(int, mods);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, value);
        // The colour is picked with the left button whatever the row says, since other buttons do
        // not select in the bar. Paint mode is on from the start, so the box needs no click.
        QTest::mouseClick(Main()->colourBar(), Qt::LeftButton, {}, CellCentre(Main()->colourBar(), barCell.x(), barCell.y()));
        QCOMPARE(Main()->selectedColour(), value);
        DrawGrid* grid = Main()->faceGrid(face);
        const int paintsBefore = grid->paintCount();
        const CubeFaces before = Doc().stickers();
        QTest::mousePress(grid, Qt::MouseButton(button), Qt::KeyboardModifiers(mods), CellCentre(grid, cell.x(), cell.y()));
        QTest::mouseRelease(grid, Qt::MouseButton(button), Qt::KeyboardModifiers(mods), CellCentre(grid, cell.x(), cell.y()));
        // Comparing the whole cube with a copy changed in one place also catches a click that
        // alters some other sticker.
        CubeFaces expected = before;
        expected(face, column, row) = value;
        QVERIFY(Doc().stickers() == expected);
        // No events are processed between the click and this check, so the grid must have been
        // repainted during the click itself.
        QVERIFY2(grid->paintCount() > paintsBefore, "the pressed cell was not redrawn");
        QCOMPARE(CellColour(grid, cell.x(), cell.y()), Palette(value));
        QCOMPARE(LogLines().size(), 2);  // painting writes no line
    }

    // The bar has three columns and two rows, with colours 1 to 3 above 4 to 6.
    void colourBarSelectsByPressAndArrowKeys() {
        DrawGrid* bar = Main()->colourBar();
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y) QCOMPARE(CellColour(bar, x, y), Palette(3 * y + x + 1));
        QTest::mouseClick(bar, Qt::LeftButton, {}, CellCentre(bar, 2, 1));
        QCOMPARE(Main()->selectedColour(), 6);
        QTest::mouseClick(bar, Qt::RightButton, {}, CellCentre(bar, 0, 0));  // only a left press selects
        QCOMPARE(Main()->selectedColour(), 6);
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        bar->setFocus();
        // From colour 6 in cell (2, 1), Up leads to (2, 0), which is 3. Left then gives 2 and 1,
        // and the third Left stays at 1. Down leads to (0, 1), which is 4, and the second Down
        // stays there.
        QTest::keyClick(bar, Qt::Key_Up);
        QCOMPARE(Main()->selectedColour(), 3);
        QTest::keyClick(bar, Qt::Key_Left);
        QTest::keyClick(bar, Qt::Key_Left);
        QTest::keyClick(bar, Qt::Key_Left);  // stops at the edge
        QCOMPARE(Main()->selectedColour(), 1);
        QTest::keyClick(bar, Qt::Key_Down);
        QTest::keyClick(bar, Qt::Key_Down);
        QCOMPARE(Main()->selectedColour(), 4);
        QCOMPARE(bar->cursor().shape(), Qt::PointingHandCursor);
    }

    // Each face grid must be painted exactly once, even the five whose stickers did not change,
    // and before repaintNet() returns: the counts are read with no event loop in between.
    void repaintNetRedrawsTheSixGridsNotTheBar() {
        QList<int> before;
        for (int face = 1; face <= 6; ++face) before << Main()->faceGrid(face)->paintCount();
        const int barBefore = Main()->colourBar()->paintCount();
        SetSticker(2, 1, 1, 5);
        Main()->repaintNet();
        for (int face = 1; face <= 6; ++face) QCOMPARE(Main()->faceGrid(face)->paintCount(), before[face - 1] + 1);
        QCOMPARE(Main()->colourBar()->paintCount(), barBefore);
    }

    // The shaft is a diagonal on which x + y is 341, from (86, 255) to (110, 231). The head is two
    // strokes from that tip, one to the left along y = 231 and one down along x = 110.
    void originArrowIsDrawn() {
        const QImage img = Main()->clientArea()->grab().toImage();
        const QColor black(0, 0, 0);
        for (const QPoint p : {QPoint(86, 255), QPoint(98, 243), QPoint(110, 231), QPoint(99, 231), QPoint(104, 231),
                               QPoint(110, 241), QPoint(110, 236)})
            QVERIFY2(img.pixelColor(p) == black, qPrintable(QString("(%1, %2)").arg(p.x()).arg(p.y())));
        // These points lie close to the strokes: inside the head, beside the shaft, and just past
        // the ends, where (85, 256) would be the next pixel of the diagonal. They fail if a line
        // is too thick or too long.
        for (const QPoint p : {QPoint(98, 231 + 3), QPoint(100, 250), QPoint(111, 242), QPoint(85, 256)})
            QVERIFY2(img.pixelColor(p) != black, qPrintable(QString("(%1, %2)").arg(p.x()).arg(p.y())));
    }

    // A full stop is added when the last character has a higher code than the stop itself, 46. So
    // "/" with 47, digits and letters get one, while "-" with 45 and "!" with 33 do not, and an
    // empty text stays empty.
    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Datei nicht gefunden" << "Datei nicht gefunden.";
        QTest::newRow("digit") << "E/A-Fehler 5" << "E/A-Fehler 5.";
        QTest::newRow("full stop") << "Fertig." << "Fertig.";
        QTest::newRow("exclamation") << "Halt!" << "Halt!";
        QTest::newRow("minus is below the stop") << "Wert -" << "Wert -";
        QTest::newRow("slash is above") << "a/" << "a/.";
        QTest::newRow("umlaut") << "Schlüssel ü" << "Schlüssel ü.";
        QTest::newRow("empty") << "" << "";
    }
    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    // The first function passed to AnswerModal() opens the box, the second gets the open dialog
    // and answers it. The box is modal, so RunGuarded() goes on only after the click on OK.
    void anErrorEndsTheCommandAndShowsTheBox() {
        QString caption, text, buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Stays false because the throw leaves the command before the assignment; true would mean
        // that the command went on after its error.
        bool after = false;
        const bool shownBox = AnswerModal(
            [&] {
                RunGuarded([&] {
                    Main()->solvedAction()->trigger();
                    throw SystemError("Datei nicht gefunden");
                    after = true;
                });
            },
            [&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                // A failure here returns from the inner function only; the comparisons after the
                // call then fail on the empty values.
                QVERIFY(box);
                // The texts are copied while the box is open, because it cannot be relied on to
                // exist once it has been answered.
                caption = box->windowTitle();
                text = box->text();
                icon = box->icon();
                // The button texts are joined, so the later comparison with "OK" also proves that
                // there is no second button.
                for (QAbstractButton* b : box->buttons()) buttons += b->text();
                box->button(QMessageBox::Ok)->click();
            });
        QVERIFY(shownBox);
        QVERIFY(!after);
        QCOMPARE(caption, QString("Vardel Cube"));
        QCOMPARE(text, QString("Datei nicht gefunden."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QString("OK"));
        // what the command changed before the error stays changed, and the program goes on
        QCOMPARE(LinesAfterStart(), QStringList{"Würfel auf Standerd gesetzt"});
        // A further command shows that the program still accepts work after the error.
        Main()->clearAction()->trigger();
        QCOMPARE(LinesAfterStart().last(), QString("Würfel gelöscht"));
    }

    // The whole log is compared, start lines included, to show that a line appended directly and
    // one from a command land in the order they were written.
    void logLinesArriveWhileHidden() {
        QVERIFY(!EventLog()->isVisible());
        EventLog()->appendLines({"eins"});
        Main()->clearAction()->trigger();
        QCOMPARE(LogLines(), (QStringList{"Ereignis Log:", "", "eins", "Würfel gelöscht"}));
    }

    // Nothing is asked and nothing waits: the event loop ends with the main window.
    void closingEndsTheProgramWithToolWindowsOpen() {
        // All four tool windows are opened first, because an open window could otherwise keep the
        // event loop running after the main window closes.
        Main()->turnDialogAction()->trigger();
        Main()->eventLogAction()->trigger();
        Main()->aboutAction()->trigger();
        Main()->cubeViewAction()->trigger();
        bool timedOut = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the loop does not end by itself, this ends it after five seconds with code 1, so the
        // test fails and does not hang. The function uses local variables by reference, which is
        // fine because the timer is local too and goes with them.
        connect(&watchdog, &QTimer::timeout, [&] {
            timedOut = true;
            QApplication::exit(1);
        });
        watchdog.start(5000);
        // The close is queued so that it happens inside exec(); done before, there would be no
        // running loop for it to end.
        QTimer::singleShot(0, Main(), [] { Main()->close(); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!timedOut);
        QVERIFY(!Main()->isVisible());
        // The 3D view's timer must have stopped with the program, although its window was open at
        // the time.
        QVERIFY(!View()->timer()->isActive());
    }

private:
    // Owns the windows of the running test; empty between cleanup() and the next init().
    std::unique_ptr<AppWindows> windows;
};

// Supplies main(), which makes the QApplication and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
