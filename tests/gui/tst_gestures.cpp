// Turn gestures and arrow cursors on the six face grids, through real presses and moves.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/application.h"
#include "windows/main_window.h"
#include "core/gesture_cases.h"
#include "gui/support/gui_support.h"
#include "core/turns.h"
#include "ui/cursors.h"
#include "ui/draw_grid.h"

using namespace gesture_cases;

namespace {

QString ExpectedLine(int dimension, int column, int distance, int direction) {
    return QStringLiteral("Drehe: Dimension: %1  Spalte: %2  Drehweite: %3  %4")
        .arg(dimension)
        .arg(column)
        .arg(distance)
        .arg(direction == 0 ? QStringLiteral("links rum") : QStringLiteral("rechts rum"));
}

// Every sticker different, so any wrong slice, axis or direction shows.
void FillDistinct(CubeFaces& cube) {
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) cube(f, c, r) = 100 * f + 10 * c + r;
}

// A press as the window system delivers it, with any set of buttons held.
void Press(DrawGrid* grid, QPoint at, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers mods) {
    const QPointF global = grid->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, held, mods);
    QApplication::sendEvent(grid, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, held & ~button, mods);
    QApplication::sendEvent(grid, &release);
}

void Move(DrawGrid* grid, QPoint at, Qt::KeyboardModifiers mods) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), grid->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, mods);
    QApplication::sendEvent(grid, &move);
}

bool SameCursor(const QCursor& a, const QCursor& b) {
    if (a.shape() != b.shape()) return false;
    if (a.shape() != Qt::BitmapCursor) return true;
    return a.pixmap().cacheKey() == b.pixmap().cacheKey() && a.hotSpot() == b.hotSpot();
}

QString Describe(const QCursor& c) {
    return c.shape() == Qt::BitmapCursor
               ? QStringLiteral("bitmap %1 hot (%2,%3)").arg(c.pixmap().cacheKey()).arg(c.hotSpot().x()).arg(c.hotSpot().y())
               : QStringLiteral("shape %1").arg(int(c.shape()));
}

constexpr Qt::KeyboardModifiers kModifierStates[4]{
    Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier, Qt::ShiftModifier | Qt::ControlModifier};

// Points of a grid that lie outside its nine cells: the border, and beyond the grid
// where a held mouse still reports to it.
const QPoint kOutside[]{{0, 0}, {1, 50}, {96, 96}, {50, 95}, {140, 40}, {-20, 30}, {40, -15}};

}  // namespace

class TestGestures : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void init() {
        QVERIFY((windows = StartedWindows()));
        // The generated arrows, so every cursor number looks different.
        Main()->arrowCursors().loadArrowCursors(qEnvironmentVariable("VARDEL_BINARY_DIR"));
        for (int n = 1; n <= 6; ++n) QCOMPARE(Main()->arrowCursors().cursor(n).shape(), Qt::BitmapCursor);
        Main()->solvedAction()->trigger();  // turn mode
        QVERIFY(!Main()->paintModeBox()->isChecked());
        CubeFaces distinct;
        FillDistinct(distinct);
        SetCube(distinct);
    }
    void cleanup() { windows.reset(); }

    // Each of the 108 entries per Shift state, pressed with the left button on its grid;
    // Ctrl presses the same cell again for the reversed turn.
    void pressTurnsAsTheTableShows_data() {
        QTest::addColumn<int>("face");
        QTest::addColumn<bool>("shift");
        for (int face = 1; face <= 6; ++face)
            for (const bool shift : {false, true})
                QTest::addRow("face %d%s", face, shift ? " Shift" : "") << face << shift;
    }
    void pressTurnsAsTheTableShows() {
        QFETCH(int, face);
        QFETCH(bool, shift);
        DrawGrid* grid = Main()->faceGrid(face);
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                for (const bool ctrl : {false, true}) {
                    const Expected e = TurnAt(face, x, y, shift);
                    const int direction = ctrl ? 1 - e.direction : e.direction;
                    CubeFaces want = Doc().stickers();
                    ::TurnSlice(want, e.dimension, e.column, 1, static_cast<std::uint8_t>(direction));
                    const int lines = LogLines().size();
                    Qt::KeyboardModifiers mods;
                    if (shift) mods |= Qt::ShiftModifier;
                    if (ctrl) mods |= Qt::ControlModifier;
                    QTest::mouseClick(grid, Qt::LeftButton, mods, CellCentre(grid, x, y));
                    const QString where = QStringLiteral("cell (%1, %2)%3").arg(x).arg(y).arg(ctrl ? " Ctrl" : "");
                    QCOMPARE(LogLines().size(), lines + 1);
                    QVERIFY2(LogLines().last() == ExpectedLine(e.dimension, e.column, 1, direction),
                             qPrintable(where + ": " + LogLines().last()));
                    QVERIFY2(Doc().stickers() == want, qPrintable(where));
                }
    }

    // The distance comes from the buttons held at the press, the pressed one included.
    void buttonsGiveTheDistance_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("distance");
        const int L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
        QTest::newRow("left") << L << L << 1;
        QTest::newRow("right") << R << R << 2;
        QTest::newRow("middle") << M << M << 3;
        QTest::newRow("left while right held") << L << (L | R) << 2;
        QTest::newRow("right while middle held") << R << (R | M) << 3;
        QTest::newRow("middle while right held") << M << (M | R) << 3;
        QTest::newRow("left while right and middle held") << L << (L | R | M) << 3;
    }
    void buttonsGiveTheDistance() {
        QFETCH(int, button);
        QFETCH(int, held);
        QFETCH(int, distance);
        // Right press on the top-left cell of the centre face: dimension 1, column 1, direction 0.
        CubeFaces want = Doc().stickers();
        ::TurnSlice(want, 1, 1, distance, 0);
        Press(Main()->faceGrid(3), CellCentre(Main()->faceGrid(3), 0, 0), Qt::MouseButton(button), Qt::MouseButtons(held),
              Qt::NoModifier);
        QCOMPARE(LogLines().last(), ExpectedLine(1, 1, distance, 0));
        QVERIFY(Doc().stickers() == want);
    }

    void workedPresses_data() {
        QTest::addColumn<int>("face");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("line");
        const int S = Qt::ShiftModifier, C = Qt::ControlModifier;
        QTest::newRow("centre") << 3 << QPoint(1, 1) << int(Qt::LeftButton) << 0 << ExpectedLine(3, 1, 1, 1);
        QTest::newRow("centre Ctrl") << 3 << QPoint(1, 1) << int(Qt::LeftButton) << C << ExpectedLine(3, 1, 1, 0);
        QTest::newRow("centre Shift") << 3 << QPoint(1, 1) << int(Qt::LeftButton) << S << ExpectedLine(3, 1, 1, 0);
        QTest::newRow("centre Shift Ctrl") << 3 << QPoint(1, 1) << int(Qt::LeftButton) << (S | C)
                                           << ExpectedLine(3, 1, 1, 1);
        QTest::newRow("right top left Shift") << 3 << QPoint(0, 0) << int(Qt::RightButton) << S
                                              << ExpectedLine(2, 3, 2, 0);
        // Face 6 is shown mirrored, yet the shown cell picks the table entry.
        QTest::newRow("face 6 shown top left") << 6 << QPoint(0, 0) << int(Qt::LeftButton) << 0
                                               << ExpectedLine(1, 3, 1, 1);
        QTest::newRow("face 6 shown top right") << 6 << QPoint(2, 0) << int(Qt::LeftButton) << 0
                                                << ExpectedLine(1, 1, 1, 1);
        QTest::newRow("Alt is not looked at") << 3 << QPoint(1, 1) << int(Qt::MiddleButton) << int(Qt::AltModifier)
                                              << ExpectedLine(3, 1, 3, 1);
    }
    void workedPresses() {
        QFETCH(int, face);
        QFETCH(QPoint, cell);
        QFETCH(int, button);
        QFETCH(int, mods);
        QFETCH(QString, line);
        DrawGrid* grid = Main()->faceGrid(face);
        QTest::mouseClick(grid, Qt::MouseButton(button), Qt::KeyboardModifiers(mods), CellCentre(grid, cell.x(), cell.y()));
        QCOMPARE(LogLines().last(), line);
    }

    // A double click is two presses, each one turn.
    void doubleClickTurnsTwice() {
        const int lines = LogLines().size();
        CubeFaces want = Doc().stickers();
        ::TurnSlice(want, 3, 1, 2, 1);
        // Through the window, so the application makes the double-click event as the window system would.
        const QPoint at = Main()->faceGrid(3)->mapTo(Main(), CellCentre(Main()->faceGrid(3), 1, 1));
        QTest::mouseDClick(Main()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(LogLines().size(), lines + 2);
        QVERIFY(Doc().stickers() == want);
    }

    // Presses beyond the nine cells, in turn mode and in paint mode, change nothing.
    void pressOutsideTheCellsDoesNothing() {
        for (const bool paint : {false, true}) {
            Main()->paintModeBox()->setChecked(paint);
            for (int face = 1; face <= 6; ++face)
                for (const QPoint at : kOutside) {
                    const CubeFaces before = Doc().stickers();
                    const int lines = LogLines().size();
                    Press(Main()->faceGrid(face), at, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
                    QCOMPARE(LogLines().size(), lines);
                    QVERIFY(Doc().stickers() == before);
                }
        }
    }

    // Every cell of every grid, in the four modifier states: the arrow of the table.
    void moveShowsTheArrowOfTheCell_data() {
        QTest::addColumn<int>("face");
        for (int face = 1; face <= 6; ++face) QTest::addRow("face %d", face) << face;
    }
    void moveShowsTheArrowOfTheCell() {
        QFETCH(int, face);
        DrawGrid* grid = Main()->faceGrid(face);
        for (const auto& row : kCursorRows)
            for (int m = 0; m < 4; ++m) {
                Move(grid, CellCentre(grid, row.x, row.y), kModifierStates[m]);
                const QCursor want = Main()->arrowCursors().cursor(CursorNumberOf(row.file[m]));
                QVERIFY2(SameCursor(grid->cursor(), want),
                         qPrintable(QStringLiteral("cell (%1, %2) modifiers %3 wants %4: %5 vs %6")
                                        .arg(row.x)
                                        .arg(row.y)
                                        .arg(m)
                                        .arg(row.file[m])
                                        .arg(Describe(grid->cursor()))
                                        .arg(Describe(want))));
            }
        // The arrows differ from each other, so the comparison above means something.
        QVERIFY(!SameCursor(Main()->arrowCursors().cursor(1), Main()->arrowCursors().cursor(2)));
        QVERIFY(!SameCursor(Main()->arrowCursors().cursor(5), Main()->arrowCursors().cursor(6)));
    }

    // In paint mode every move shows the standard arrow, whatever the keys.
    void paintModeShowsTheStandardArrow() {
        for (int face = 1; face <= 6; ++face) {
            DrawGrid* grid = Main()->faceGrid(face);
            Main()->paintModeBox()->setChecked(false);
            Move(grid, CellCentre(grid, 0, 0), Qt::NoModifier);
            QCOMPARE(grid->cursor().shape(), Qt::BitmapCursor);
            Main()->paintModeBox()->setChecked(true);
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y)
                    for (const auto mods : kModifierStates) {
                        Move(grid, CellCentre(grid, x, y), mods);
                        QCOMPARE(grid->cursor().shape(), Qt::ArrowCursor);
                    }
        }
    }

    // Moves beyond the nine cells leave the cursor as the last cell set it.
    void moveOutsideTheCellsKeepsTheCursor() {
        for (int face = 1; face <= 6; ++face) {
            DrawGrid* grid = Main()->faceGrid(face);
            Move(grid, CellCentre(grid, 1, 1), Qt::NoModifier);
            const QCursor shown = grid->cursor();
            QVERIFY(SameCursor(shown, Main()->arrowCursors().cursor(6)));
            for (const QPoint at : kOutside)
                for (const auto mods : kModifierStates) {
                    Move(grid, at, mods);
                    QVERIFY(SameCursor(grid->cursor(), shown));
                }
        }
    }

    // Started where no cursor files lie beside the program: no error, standard arrows throughout.
    void startsWithoutCursorFiles() {
        windows.reset();
        QVERIFY2(!QDir(QCoreApplication::applicationDirPath() + "/cursors").exists(),
                 "the test program's folder must hold no cursors");
        QVERIFY((windows = StartedWindows()));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        for (int n = 1; n <= 6; ++n) QCOMPARE(Main()->arrowCursors().cursor(n).shape(), Qt::ArrowCursor);
        Main()->solvedAction()->trigger();
        for (int face = 1; face <= 6; ++face) {
            DrawGrid* grid = Main()->faceGrid(face);
            for (const auto& row : kCursorRows)
                for (const auto mods : kModifierStates) {
                    Move(grid, CellCentre(grid, row.x, row.y), mods);
                    QCOMPARE(grid->cursor().shape(), Qt::ArrowCursor);
                }
        }
        // and presses still turn
        QTest::mouseClick(Main()->faceGrid(3), Qt::LeftButton, Qt::NoModifier, CellCentre(Main()->faceGrid(3), 1, 1));
        QCOMPARE(LogLines().last(), ExpectedLine(3, 1, 1, 1));
    }

private:
    std::unique_ptr<AppWindows> windows;
};

QTEST_MAIN(TestGestures)
#include "tst_gestures.moc"
