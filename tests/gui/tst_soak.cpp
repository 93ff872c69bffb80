// Random use: thousands of seeded user actions from the solved cube, with or
// without undo and redo among them. After every one the stickers still form a
// real cube, the log has grown by exactly one line per turn, and nothing has crashed. A failure names the seed and the step, and
// the same seed replays the same actions.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <QtGlobal>
#include <array>
#include <random>
#include <string>

#include "app/application.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"
#include "ui/spin_edit.h"
#include "windows/turn_dialog.h"
#include "gui/support/gui_support.h"
#include "core/system_error.h"
#include "core/document.h"
#include "core/pieces.h"
#include "ui/draw_grid.h"
#include "windows/cube_view_window.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // every step is many times slower there
#else
constexpr bool kSanitized = false;
#endif
constexpr int kSteps = kSanitized ? 1500 : 3000;

int LogLineCount() { return EventLog()->memo()->document()->blockCount(); }

class Soak {
public:
    // With `undo`, undo and redo join the mix; without, a seed replays the actions it always has.
    Soak(quint32 seed, const QString& folder, bool undo = false)
        : random_(seed), seed_(seed), folder_(folder), undo_(undo) {}

    // One random action; returns how many log lines it must add.
    int Step() {
        const int pick = Uniform(0, undo_ ? 109 : 99);
        if (pick >= 100) return pick < 106 ? Undo() : Redo();
        if (pick < 45) return Press();
        if (pick < 52) return Hover();
        if (pick < 62) return DialogTurn();
        if (pick < 66) return Scramble();
        if (pick < 68) return Standard();
        if (pick < 71) return SaveAndLoad();
        if (pick < 78) return ToggleWindow();
        if (pick < 85) return ChangeSpeed();
        if (pick < 93) return Tick();
        return Drag();
    }

    QString Where(int step) const { return QStringLiteral("seed %1, step %2: %3").arg(seed_).arg(step).arg(action_); }
    bool failed() const { return !fault_.isEmpty(); }
    QString fault() const { return fault_; }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    template <typename T, std::size_t N>
    T Any(const std::array<T, N>& items) {
        return items[static_cast<std::size_t>(Uniform(0, static_cast<int>(N) - 1))];
    }

    Qt::KeyboardModifiers AnyModifiers() {
        Qt::KeyboardModifiers mods;
        if (Uniform(0, 1)) mods |= Qt::ShiftModifier;
        if (Uniform(0, 1)) mods |= Qt::ControlModifier;
        if (Uniform(0, 3) == 0) mods |= Qt::AltModifier;
        return mods;
    }

    // A press in turn mode turns one slice, whatever button and modifiers.
    int Press() {
        DrawGrid* grid = Main()->faceGrid(Uniform(1, 6));
        const QPoint at = CellCentre(grid, Uniform(0, 2), Uniform(0, 2));
        const Qt::MouseButton button = Any(std::array{Qt::LeftButton, Qt::RightButton, Qt::MiddleButton});
        const Qt::KeyboardModifiers mods = AnyModifiers();
        action_ = QStringLiteral("press %1 button %2 mods %3 at (%4, %5)")
                      .arg(grid->objectName())
                      .arg(int(button))
                      .arg(int(mods))
                      .arg(at.x())
                      .arg(at.y());
        QTest::mousePress(grid, button, mods, at);
        QTest::mouseRelease(grid, button, mods, at);
        return 1;
    }

    // Moving over a grid only changes the arrow cursor.
    int Hover() {
        DrawGrid* grid = Main()->faceGrid(Uniform(1, 6));
        const QPoint at(Uniform(0, grid->width() - 1), Uniform(0, grid->height() - 1));
        action_ = QStringLiteral("move over %1 to (%2, %3)").arg(grid->objectName()).arg(at.x()).arg(at.y());
        QTest::mouseMove(grid, at);
        return 0;
    }

    // Any text the fields let through, in range or not; "Drehen" turns once.
    int DialogTurn() {
        static constexpr std::array<const char*, 12> kTyped{"1", "2", "3", "4", "0", "5", "9", "-1", "-", "", "2,5", "12"};
        QStringList typed;
        for (SpinEdit* spin : {Dialog()->dimensionField(), Dialog()->columnField(), Dialog()->distanceField(), Dialog()->directionField()}) {
            const QString text = QString::fromLatin1(Any(kTyped));
            QLineEdit* editor = spin->Editor();
            QTest::mouseClick(editor, Qt::LeftButton);
            editor->selectAll();
            if (text.isEmpty())
                QTest::keyClick(editor, Qt::Key_Delete);
            else
                QTest::keyClicks(editor, text);
            typed << text;
        }
        action_ = QStringLiteral("dialog turn typed [%1]").arg(typed.join(QStringLiteral("|")));
        QTest::mouseClick(Dialog()->turnButton(), Qt::LeftButton);
        return 1;
    }

    int Scramble() {
        const int level = Uniform(1, 3);
        QAction* entry = std::array{Main()->scrambleAction(1), Main()->scrambleAction(2), Main()->scrambleAction(3)}[level - 1];
        action_ = QStringLiteral("scramble level %1").arg(level);
        entry->trigger();
        return 10 * level;
    }

    int Standard() {
        action_ = QStringLiteral("set solved");
        Main()->solvedAction()->trigger();
        return 1;
    }

    // The success message is answered like a user: its OK button.
    int SaveAndLoad() {
        const QString name = QStringLiteral("soak%1.cube").arg(Uniform(0, 2));
        action_ = QStringLiteral("save and load %1").arg(name);
        const CubeFaces before = Doc().stickers();
        // Called directly, not guarded: an error box would wait for ever here.
        const auto failing = [this](const char* what, const SystemError& e) {
            fault_ = QStringLiteral("%1 failed: %2").arg(QLatin1String(what), QString::fromUtf8(e.what()));
        };
        const bool answered = AnswerModal(
            [&] {
                try {
                    Main()->writeCubeFile(folder_, name);
                } catch (const SystemError& e) {
                    failing("saving", e);
                }
            },
                                          [](QWidget* box) {
                                              auto* message = qobject_cast<QMessageBox*>(box);
                                              if (message && message->defaultButton())
                                                  message->defaultButton()->click();
                                              else
                                                  box->close();
                                          });
        if (!answered && fault_.isEmpty()) fault_ = QStringLiteral("no success message after saving");
        try {
            Main()->readCubeFile(folder_, name);
        } catch (const SystemError& e) {
            failing("loading", e);
        }
        if (!(Doc().stickers() == before)) fault_ = QStringLiteral("the loaded cube differs from the saved one");
        return 0;
    }

    int ToggleWindow() {
        QAction* entry = Any(std::array{Main()->turnDialogAction(), Main()->eventLogAction(), Main()->cubeViewAction(), Main()->aboutAction()});
        action_ = QStringLiteral("show or hide via %1").arg(entry->objectName());
        entry->trigger();
        return 0;
    }

    // The speed bars moved with the keys a user has for them.
    int ChangeSpeed() {
        QScrollBar* bar = Any(std::array{View()->xSpeedBar(), View()->ySpeedBar(), View()->zSpeedBar()});
        const Qt::Key key = Any(std::array{Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
                                           Qt::Key_End});
        action_ = QStringLiteral("key %1 on %2").arg(int(key)).arg(bar->objectName());
        QTest::keyClick(bar, key);
        return 0;
    }

    int Tick() {
        const int ticks = Uniform(1, 5);
        action_ = QStringLiteral("%1 ticks").arg(ticks);
        for (int k = 0; k < ticks; ++k) View()->tick();
        return 0;
    }

    // A left drag on the picture sets the speeds; other buttons do nothing.
    int Drag() {
        const auto point = [this] { return QPoint(Uniform(0, 435), Uniform(0, 409)); };
        const QPoint from = point(), to = point();
        const Qt::MouseButton button = Uniform(0, 3) ? Qt::LeftButton : Qt::RightButton;
        action_ = QStringLiteral("drag button %1 from (%2, %3) to (%4, %5)")
                      .arg(int(button))
                      .arg(from.x())
                      .arg(from.y())
                      .arg(to.x())
                      .arg(to.y());
        QTest::mousePress(View(), button, Qt::NoModifier, from);
        QTest::mouseMove(View(), (from + to) / 2);
        QTest::mouseMove(View(), to);
        QTest::mouseRelease(View(), button, Qt::NoModifier, to);
        View()->tick();
        return 0;
    }

    // The lines a step's undo or redo writes: one, for a turn as for a whole scramble.
    static int LinesOfStep(const std::string& name) { return name.empty() ? 0 : 1; }

    int Undo() {
        action_ = QStringLiteral("undo %1").arg(QString::fromStdString(Doc().undoName()));
        const int lines = LinesOfStep(Doc().undoName());
        Main()->undoAction()->trigger();
        return lines;
    }

    int Redo() {
        action_ = QStringLiteral("redo %1").arg(QString::fromStdString(Doc().redoName()));
        const int lines = LinesOfStep(Doc().redoName());
        Main()->redoAction()->trigger();
        return lines;
    }

    std::mt19937 random_;
    quint32 seed_;
    QString folder_;
    bool undo_;
    QString action_;
    QString fault_;
};

}  // namespace

class TestSoak : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void randomUseKeepsARealCube_data();
    void randomUseKeepsARealCube();
};

// VARDEL_SOAK_SEEDS ("1,2,3") and VARDEL_SOAK_STEPS make a longer or other
// run; without them CI runs these three seeds, each without and with undo.
void TestSoak::randomUseKeepsARealCube_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("undo");
    const QString seeds = qEnvironmentVariable("VARDEL_SOAK_SEEDS", "1,20240611,987654321");
    // With undo and redo among the actions, undoing all but the first step at
    // the end gives back the solved cube it started from.
    for (const bool undo : {false, true})
        for (const QString& seed : seeds.split(',', Qt::SkipEmptyParts))
            QTest::newRow(qPrintable("seed " + seed.trimmed() + (undo ? " with undo" : ""))) << seed.trimmed().toUInt() << undo;
}

void TestSoak::randomUseKeepsARealCube() {
    QFETCH(quint32, seed);
    QFETCH(bool, undo);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    AppWindows windows;
    Main()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Main()));
    Main()->setSolvedCube();
    QVERIFY2(IsRealCube(Doc().stickers()), "the solved cube is a real cube");
    QVERIFY(!Main()->paintModeBox()->isChecked());  // turn mode
    const CubeFaces solved = Doc().stickers();

    Soak soak(seed, folder.path(), undo);
    int lines = LogLineCount();
    const int steps = qEnvironmentVariableIsSet("VARDEL_SOAK_STEPS") ? qEnvironmentVariableIntValue("VARDEL_SOAK_STEPS") : kSteps;
    for (int step = 1; step <= steps; ++step) {
        const int added = soak.Step();
        lines += added;
        const QString where = soak.Where(step);
        QVERIFY2(!soak.failed(), qPrintable(where + ": " + soak.fault()));
        QVERIFY2(IsRealCube(Doc().stickers()), qPrintable(where + ": no longer a real cube"));
        QVERIFY2(LogLineCount() == lines, qPrintable(QStringLiteral("%1: log has %2 lines, expected %3")
                                                         .arg(where)
                                                         .arg(LogLineCount())
                                                         .arg(lines)));
        // The turn mode stays: nothing in the mix paints.
        QVERIFY2(!Main()->paintModeBox()->isChecked(), qPrintable(where + ": paint mode switched on"));
    }
    // The memo's lines as text agree with the count kept.
    QCOMPARE(LogLines().size(), lines);
    if (!undo) return;
    if (Doc().undoCount() == CubeDocument::kHistoryLimit) {
        // A run longer than the history has forgotten its first steps: undo
        // walks back as far as it holds and the cube stays a real one.
        while (Doc().canUndo()) Main()->undoAction()->trigger();
        QVERIFY(!Main()->undoAction()->isEnabled());
        QVERIFY(IsRealCube(Doc().stickers()));
        return;
    }
    while (Doc().undoCount() > 1) Main()->undoAction()->trigger();
    QCOMPARE(Main()->undoAction()->text(), QString("Rückgängig: auf Standerd setzten"));
    QCOMPARE(Doc().stickers(), solved);
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
