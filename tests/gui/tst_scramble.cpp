// Scrambling and slice turns through the main window: menu entries, shortcut, log lines, redraws.
#include <QAction>
#include <QApplication>
#include <QtTest>
#include <array>
#include <memory>

#include "app/application.h"
#include "windows/main_window.h"
#include "core/known_cubes.h"
#include "gui/support/gui_support.h"
#include "ui/draw_grid.h"

namespace {

// The turns a freshly started main window logs for its first scramble, in order. The texts are
// compared whole, double spaces included, so a change to the log wording or to the generator's
// sequence breaks these tests.
const QStringList kFirstScrambleLines{
    "Drehe: Dimension: 1  Spalte: 3  Drehweite: 1  links rum",
    "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  rechts rum",
    "Drehe: Dimension: 2  Spalte: 1  Drehweite: 1  links rum",
    "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  rechts rum",
    "Drehe: Dimension: 1  Spalte: 3  Drehweite: 2  links rum",
    "Drehe: Dimension: 1  Spalte: 3  Drehweite: 2  rechts rum",
    "Drehe: Dimension: 1  Spalte: 2  Drehweite: 1  links rum",
    "Drehe: Dimension: 1  Spalte: 2  Drehweite: 2  links rum",
    "Drehe: Dimension: 3  Spalte: 3  Drehweite: 2  links rum",
    "Drehe: Dimension: 1  Spalte: 3  Drehweite: 1  rechts rum",
};

// The ten lines of a second level 1 scramble in the same session. They hold only when exactly one
// level 1 scramble has run before.
const QStringList kSecondScrambleLines{
    "Drehe: Dimension: 1  Spalte: 2  Drehweite: 1  links rum",
    "Drehe: Dimension: 2  Spalte: 3  Drehweite: 2  links rum",
    "Drehe: Dimension: 1  Spalte: 2  Drehweite: 2  rechts rum",
    "Drehe: Dimension: 2  Spalte: 3  Drehweite: 2  rechts rum",
    "Drehe: Dimension: 1  Spalte: 3  Drehweite: 2  links rum",
    "Drehe: Dimension: 3  Spalte: 2  Drehweite: 1  rechts rum",
    "Drehe: Dimension: 3  Spalte: 3  Drehweite: 2  rechts rum",
    "Drehe: Dimension: 3  Spalte: 3  Drehweite: 1  links rum",
    "Drehe: Dimension: 1  Spalte: 1  Drehweite: 2  rechts rum",
    "Drehe: Dimension: 3  Spalte: 2  Drehweite: 2  rechts rum",
};

// Snapshot of the running paint totals, face 1 at index 0 up to face 6 at index 5. The totals are
// not reset here, so only the difference between two snapshots says anything.
std::array<int, 6> PaintCounts() {
    std::array<int, 6> counts{};
    for (int face = 1; face <= 6; ++face) counts[face - 1] = Main()->faceGrid(face)->paintCount();
    return counts;
}

// Each face grid painted exactly `n` more times since `before`.
bool PaintedTimes(const std::array<int, 6>& before, int n) {
    // Taken without running the event loop first, so a redraw counts only if it was carried out
    // before the tested call returned.
    const auto now = PaintCounts();
    for (int f = 0; f < 6; ++f)
        if (now[f] - before[f] != n) {
            qWarning("cubes%d painted %d times, expected %d", f + 1, now[f] - before[f], n);
            return false;
        }
    return true;
}

}  // namespace

// Every test gets its own windows and a solved cube from init(), which also gives it a generator
// at its start. The tests note the log length and paint counts, trigger an action or turn the
// document directly, then compare what was added.
class TestScramble : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void init() {
        // The second pair of parentheses marks the assignment inside the macro as intended. Should
        // no windows start, Qt Test skips the test body but still calls cleanup().
        QVERIFY((windows = StartedWindows()));
        Main()->solvedAction()->trigger();
        QCoreApplication::processEvents();  // no paint left pending to blur the counts
    }
    void cleanup() { windows.reset(); }

    void menuEntryScrambles_data() {
        // The object name of the menu action, matched case-sensitively by findChild(), hence the
        // capital V in the first row alone.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("turns");
        QTest::newRow("Verdrehen Level 1") << "Verdrehen1" << 10;
        QTest::newRow("Verdrehen Level 2") << "verdrehen2" << 20;
        QTest::newRow("Verdrehen Level 3") << "verdrehen3" << 30;
    }

    // Each turn logs its line and redraws the net once; a run's first scramble
    // starts with the same ten turns whatever its level.
    void menuEntryScrambles() {
        QFETCH(QString, entry);
        QFETCH(int, turns);
        auto* action = Main()->findChild<QAction*>(entry);
        QVERIFY(action);
        const int linesBefore = LogLines().size();
        const auto paints = PaintCounts();

        action->trigger();

        const QStringList added = LogLines().mid(linesBefore);
        QCOMPARE(added.size(), turns);
        // Levels 2 and 3 log more than the ten known turns; for the rest only the start of the
        // line is checked, in the loop below.
        QCOMPARE(added.mid(0, 10), kFirstScrambleLines);
        for (const QString& line : added) QVERIFY2(line.startsWith("Drehe: Dimension: "), qPrintable(line));
        QVERIFY(PaintedTimes(paints, turns));
    }

    void firstLevelOneScrambleLeavesTheMendedCube() {
        Main()->scrambleAction(1)->trigger();
        for (int f = 1; f <= 6; ++f)
            for (int r = 1; r <= 3; ++r)
                for (int c = 1; c <= 3; ++c) {
                    // The table is indexed from 0 by face, row, column, while stickers() takes
                    // face, column, row from 1: face 2, row 1, column 3 is [1][0][2] here and (2,
                    // 3, 1) there.
                    const int expected = kAfterFirstScramble[f - 1][r - 1][c - 1];
                    QCOMPARE(Doc().stickers()(f, c, r), expected);
                    // The net shows face 6 mirrored: stored column c in grid column 3 - c.
                    const int shownX = f == 6 ? 3 - c : c - 1;
                    QCOMPARE(CellColour(Main()->faceGrid(f), shownX, r - 1), Palette(expected));
                }
    }

    void shortcutScrambles() {
        Main()->activateWindow();
        // A shortcut reaches its action only in an active window, so platforms without window
        // activation skip the test instead of failing it.
        if (!QTest::qWaitForWindowActive(Main())) QSKIP("the main window cannot become active on this platform");
        const int linesBefore = LogLines().size();
        const auto paints = PaintCounts();

        QTest::keyClick(Main(), Qt::Key_F1, Qt::ControlModifier);

        QCOMPARE(LogLines().mid(linesBefore), kFirstScrambleLines);
        QVERIFY(PaintedTimes(paints, 10));
    }

    // The generator lives as long as the main window: the next scramble goes on
    // where the last one stopped, and turns of one's own do not draw from it.
    void generatorContinuesAcrossScrambles() {
        // Had this turn drawn from the generator, both scrambles would be shifted and the
        // comparison with kSecondScrambleLines would fail.
        Doc().turn(Turn{1, 2, 1, 0});
        Main()->scrambleAction(1)->trigger();
        const int linesBefore = LogLines().size();
        Main()->scrambleAction(1)->trigger();
        QCOMPARE(LogLines().mid(linesBefore), kSecondScrambleLines);
        Main()->scrambleAction(2)->trigger();
        // Ten lines from the second scramble plus twenty from level 2. The last check takes the
        // first ten of those twenty, which would equal kFirstScrambleLines if the generator had
        // started over.
        QCOMPARE(LogLines().size(), linesBefore + 30);
        QVERIFY(LogLines().mid(linesBefore + 10, 10) != kFirstScrambleLines);
    }

    void turnSliceLogsAndRedrawsOnce_data() {
        QTest::addColumn<int>("dimension");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("changes");
        // Distances 0 and -1 leave the cube as it is, and 4 quarter turns bring it back to where
        // it was, yet each call still logs its distance unaltered and redraws once.
        QTest::newRow("distance 0") << 2 << 3 << 0 << 1 << "Drehe: Dimension: 2  Spalte: 3  Drehweite: 0  rechts rum" << false;
        QTest::newRow("distance below 0") << 1 << 1 << -1 << 0 << "Drehe: Dimension: 1  Spalte: 1  Drehweite: -1  links rum"
                                          << false;
        QTest::newRow("distance 4") << 3 << 2 << 4 << 0 << "Drehe: Dimension: 3  Spalte: 2  Drehweite: 4  links rum" << false;
        QTest::newRow("distance 2") << 1 << 1 << 2 << 1 << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 2  rechts rum" << true;
    }

    // One line and one redraw per call, however many quarter turns.
    void turnSliceLogsAndRedrawsOnce() {
        QFETCH(int, dimension);
        QFETCH(int, column);
        QFETCH(int, distance);
        QFETCH(int, direction);
        QFETCH(QString, line);
        QFETCH(bool, changes);
        const CubeFaces before = Doc().stickers();
        const int linesBefore = LogLines().size();
        const auto paints = PaintCounts();

        // Brace initialisation rejects a narrowing conversion from an int variable, so the
        // direction needs the cast.
        Doc().turn(Turn{dimension, column, distance, static_cast<std::uint8_t>(direction)});

        QCOMPARE(LogLines().mid(linesBefore), QStringList{line});
        QVERIFY(PaintedTimes(paints, 1));
        QCOMPARE(Doc().stickers() != before, changes);
    }

private:
    // Owns the windows of the running test; cleanup() destroys them before the next init() starts
    // new ones.
    std::unique_ptr<AppWindows> windows;
};

QTEST_MAIN(TestScramble)
#include "tst_scramble.moc"
