// Random use: thousands of seeded user actions from the solved cube, every
// action a user has (the net, the turn dialog, the letter keys, the
// "Zugfolge" and "Lösung" windows, the check, the scrambles, painting, files,
// the 3D view), with or without undo and redo among them. After every one the
// log has grown by exactly the lines the action writes, undo and redo give
// back exactly the cube of that point of the history, the stickers form a real
// cube wherever nothing was painted, and nothing has crashed. A failure names
// the seed and the step, and the same seed replays the same actions.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <QtGlobal>
#include <array>
#include <deque>
#include <random>
#include <string>
#include <vector>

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
#include "windows/move_sequence_window.h"
#include "windows/solution_window.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // every step is many times slower there
#else
constexpr bool kSanitized = false;
#endif
// Enough for every action to come up many times in each of the six runs, and
// quick enough for CI; VARDEL_SOAK_STEPS makes a long run (scripts/soak.sh).
constexpr int kSteps = kSanitized ? 1500 : 3000;

// A long run may take hours: Qt Test's limit of five minutes a test function
// is lifted for it, unless QTEST_FUNCTION_TIMEOUT says otherwise. Set before
// the test's main starts the watchdog.
const bool kLongRunHasNoTimeLimit = [] {
    if (!qEnvironmentVariableIsSet("VARDEL_SOAK_STEPS") || qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) return false;
    qputenv("QTEST_FUNCTION_TIMEOUT", "2000000000");  // milliseconds: 23 days
    return true;
}();

int LogLineCount() { return EventLog()->memo()->document()->blockCount(); }

// The tables come from the build tree's cache (built by the first test that
// needs them); a busy machine may take minutes for that first build.
constexpr int kTablesTimeoutMs = 180000;

SolutionWindow* Solution() { return Main()->solutionWindow(); }

// Move sequences for the "Zugfolge" window, with the slice turns (log lines)
// of each move as the notation defines them: a face or middle layer one, a
// wide move two, a whole-cube rotation three. Empty for a text with an error.
struct TypedSequence {
    const char* text;
    std::vector<int> layersPerMove;
    bool valid = true;
};
const std::array<TypedSequence, 13> kSequences{{
    {"R U R' U'", {1, 1, 1, 1}},
    {"(M' U)4", {1, 1, 1, 1, 1, 1, 1, 1}},
    {"[R, U]", {1, 1, 1, 1}},
    {"[F: [R, U]]", {1, 1, 1, 1, 1, 1}},
    {"x y'", {3, 3}},
    {"Rw U r'", {2, 1, 2}},
    {"R2 U' F2' D3", {1, 1, 1, 1}},
    {"R U // erster Teil\nF", {1, 1, 1}},
    {"M2 E2 S2", {1, 1, 1}},
    {"Q", {}, false},
    {"RU", {}, false},
    {"(R U", {}, false},
    {"", {}},
}};

// What the history holds at one point: the stickers, whether they are known
// to form a real cube (nothing painted since the last whole state), and the
// log lines of the step that led there.
struct HistoryPoint {
    CubeFaces stickers;
    bool real;
    int lines;
    bool known = true;  // false for a point from before the run
};

// Counts the document's new steps, so the test keeps its own record of the
// history alongside the document's.
class StepCounter : public DocumentObserver {
public:
    void documentChanged(const DocumentChange& change) override {
        if (change.kind == DocumentChange::Kind::Command) ++commands;
    }
    int commands = 0;
};

class Soak {
public:
    // With `undo`, undo and redo join the mix; without, a seed replays the actions it always has.
    Soak(quint32 seed, const QString& folder, bool undo = false)
        : random_(seed), seed_(seed), folder_(folder), undo_(undo) {
        Doc().addObserver(&counter_);
        // The steps made before the run ("auf Standerd setzten") are in the
        // history too; their cubes are not known here.
        for (std::size_t k = 0; k < Doc().undoCount(); ++k) history_.push_back({Doc().stickers(), false, 1, false});
        history_.push_back({Doc().stickers(), IsRealCube(Doc().stickers()), 1});
    }
    ~Soak() { Doc().removeObserver(&counter_); }
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    // One random action and the checks after it; returns how many log lines it must add.
    int Step() {
        const int commandsBefore = counter_.commands;
        real_ = history_[undone_ ? history_.size() - 1 - undone_ : history_.size() - 1].real;
        countedFrom_ = -1;
        int lines = Act();
        if (countedFrom_ >= 0) lines = LogLineCount() - countedFrom_;
        if (action_.startsWith("undo") || action_.startsWith("redo")) return lines;
        const int made = counter_.commands - commandsBefore;
        if (made > 1 && made != lines) fault_ = QStringLiteral("%1 steps from one action").arg(made);
        // "Alle Züge": one step per move, whose cubes on the way are not known here.
        for (int k = 1; k < made; ++k) Record(1, false);
        if (made >= 1) Record(made > 1 ? 1 : lines);
        if (Doc().undoCount() != history_.size() - 1 - undone_)
            fault_ = QStringLiteral("the history holds %1 steps, expected %2").arg(Doc().undoCount()).arg(history_.size() - 1 - undone_);
        CheckRealness();
        return lines;
    }

private:
    int Act() {
        const int pick = Uniform(0, undo_ ? 139 : 129);
        if (pick >= 130) return pick < 136 ? Undo() : Redo();
        if (pick >= 100) return NewAction(pick - 100);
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

    // The actions the first soak left out: painting, the letter keys, the
    // "Zugfolge" and "Lösung" windows, the check, the random state, emptying
    // and the colour digits.
    int NewAction(int pick) {
        if (pick < 5) return Paint();
        if (pick < 11) return LetterKey();
        if (pick < 17) return TypedMoves();
        if (pick < 19) return Check();
        if (pick < 24) return SolutionMove();
        if (pick < 26) return RandomState();
        if (pick < 27) return Empty();
        if (pick < 28) return ToggleColourDigits();
        return ToggleNewWindow();
    }

public:
    // The cube before the oldest step the history still holds.
    const CubeFaces& oldest() const { return history_.front().stickers; }
    // Whether that cube is known: not from before the run.
    bool oldestKnown() const { return history_.front().known; }
    QString Where(int step) const { return QStringLiteral("seed %1, step %2: %3").arg(seed_).arg(step).arg(action_); }
    bool failed() const { return !fault_.isEmpty(); }
    QString fault() const { return fault_; }

private:
    // A new step: what is undone is gone for good, the oldest goes at the limit.
    void Record(int lines, bool known = true) {
        history_.resize(history_.size() - undone_);
        undone_ = 0;
        history_.push_back({Doc().stickers(), real_, lines, known});
        while (history_.size() > CubeDocument::kHistoryLimit + 1) history_.pop_front();
    }

    void CheckRealness() {
        if (real_ && !IsRealCube(Doc().stickers())) fault_ = QStringLiteral("no longer a real cube");
    }

    // Painting ticks "Farbe wählen", picks a colour in the colour bar,
    // paints one cell with any button and goes back to turning.
    int Paint() {
        const int colour = Uniform(1, 6);
        const int face = Uniform(1, 6), x = Uniform(0, 2), y = Uniform(0, 2);
        const Qt::MouseButton button = Any(std::array{Qt::LeftButton, Qt::RightButton, Qt::MiddleButton});
        action_ = QStringLiteral("paint colour %1 on cubes%2 (%3, %4) button %5").arg(colour).arg(face).arg(x).arg(y).arg(int(button));
        QTest::mouseClick(Main()->paintModeBox(), Qt::LeftButton, {}, QPoint(6, Main()->paintModeBox()->height() / 2));
        if (!Main()->paintModeBox()->isChecked()) fault_ = QStringLiteral("\"Farbe wählen\" did not tick");
        DrawGrid* bar = Main()->colourBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, CellCentre(bar, (colour - 1) % 3, (colour - 1) / 3));
        DrawGrid* grid = Main()->faceGrid(face);
        QTest::mouseClick(grid, button, AnyModifiers(), CellCentre(grid, x, y));
        // Off the cell's middle, where the colour digits may be written, and
        // inside the focus frame, which the clicked grid now draws.
        if (PixelOf(grid, CellCentre(grid, x, y) - QPoint(7, 7)) != Palette(colour))
            fault_ = QStringLiteral("the cell does not show the colour painted");
        QTest::mouseClick(Main()->paintModeBox(), Qt::LeftButton, {}, QPoint(6, Main()->paintModeBox()->height() / 2));
        if (Main()->paintModeBox()->isChecked()) fault_ = QStringLiteral("\"Farbe wählen\" did not untick");
        real_ = false;
        return 0;
    }

    // A letter key on a face of the net; X, Y and Z turn three layers.
    int LetterKey() {
        static constexpr std::array<std::pair<Qt::Key, int>, 12> kKeys{{{Qt::Key_R, 1}, {Qt::Key_L, 1}, {Qt::Key_U, 1},
                                                                        {Qt::Key_D, 1}, {Qt::Key_F, 1}, {Qt::Key_B, 1},
                                                                        {Qt::Key_M, 1}, {Qt::Key_E, 1}, {Qt::Key_S, 1},
                                                                        {Qt::Key_X, 3}, {Qt::Key_Y, 3}, {Qt::Key_Z, 3}}};
        const auto [key, layers] = Any(kKeys);
        const bool shift = Uniform(0, 1);
        DrawGrid* grid = Main()->faceGrid(Uniform(1, 6));
        action_ = QStringLiteral("key %1%2 on %3").arg(QChar(key)).arg(shift ? "'" : "").arg(grid->objectName());
        grid->setFocus();
        QTest::keyClick(grid, key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        return layers;
    }

    // Typed into the "Zugfolge" window, then one of its four buttons.
    int TypedMoves() {
        MoveSequenceWindow* window = Sequence();
        const TypedSequence& typed = Any(kSequences);
        const bool retype = window->input()->toPlainText() != QString::fromUtf8(typed.text) && Uniform(0, 2) > 0;
        if (retype) window->input()->setPlainText(QString::fromUtf8(typed.text));
        const QString text = window->input()->toPlainText();
        const auto known = std::find_if(kSequences.begin(), kSequences.end(),
                                        [&](const TypedSequence& k) { return QString::fromUtf8(k.text) == text; });
        const int button = Uniform(0, 3);
        action_ = QStringLiteral("Zugfolge \"%1\" button %2").arg(text).arg(button);
        switch (button) {
            case 0: {
                const int counted = known == kSequences.end() ? CountedLines() : 0;
                QTest::mouseClick(window->runButton(), Qt::LeftButton);
                if (known == kSequences.end()) return counted;
                int lines = 0;
                for (int l : known->layersPerMove) lines += l;
                return lines;
            }
            case 1: {
                if (known == kSequences.end() || known->layersPerMove.empty()) {
                    const int counted = CountedLines();
                    QTest::mouseClick(window->stepButton(), Qt::LeftButton);
                    return counted;
                }
                std::size_t next = window->nextMove();
                if (next >= known->layersPerMove.size()) next = 0;
                QTest::mouseClick(window->stepButton(), Qt::LeftButton);
                return known->layersPerMove[next];
            }
            case 2:
                QTest::mouseClick(window->invertButton(), Qt::LeftButton);
                return 0;
            default:
                QTest::mouseClick(window->copyButton(), Qt::LeftButton);
                return 0;
        }
    }

    // For a text the table does not know (an inverted one): the lines the
    // step's turns write, counted from here, which undo then checks.
    int CountedLines() {
        countedFrom_ = LogLineCount();
        return -1;
    }

    // "Würfel prüfen": its message box, answered with OK.
    int Check() {
        action_ = QStringLiteral("check");
        bool shown = false;
        AnswerModal([] { Main()->checkAction()->trigger(); },
                    [&](QWidget* box) {
                        auto* message = qobject_cast<QMessageBox*>(box);
                        shown = message && !message->text().isEmpty();
                        if (message && message->defaultButton())
                            message->defaultButton()->click();
                        else
                            box->close();
                    });
        if (!shown) fault_ = QStringLiteral("the check showed no message");
        return 0;
    }

    // "Nächster Zug" or "Alle Züge" in the "Lösung" window, once it has its
    // answer; all the moves left solve the cube.
    int SolutionMove() {
        SolutionWindow* window = Solution();
        // Shown for the move and hidden again, unless it was open: while it
        // shows, each change starts a search on every core.
        const bool wasShown = window->isVisible();
        if (!wasShown) Main()->solutionAction()->trigger();
        struct Hide {
            bool again;
            ~Hide() {
                if (again) Main()->solutionAction()->trigger();
            }
        } hide{!wasShown};
        if (window->searching()) {
            QSignalSpy answered(window, &SolutionWindow::answered);
            answered.wait(10000);
        }
        const bool all = Uniform(0, 3) == 0;
        action_ = QStringLiteral("Lösung: %1").arg(all ? "Alle Züge" : "Nächster Zug");
        QPushButton* button = all ? window->allButton() : window->nextButton();
        if (!button->isEnabled()) return 0;
        const int left = static_cast<int>(window->solution().size() - window->movesDone());
        QTest::mouseClick(button, Qt::LeftButton);
        if (all) {
            if (!EveryFaceOneColour(Doc().stickers())) fault_ = QStringLiteral("all the solution's moves left the cube unsolved");
            real_ = true;
        }
        return all ? left : 1;
    }

    // "Verdrehen zufällig": a line with the moves, then one line per turn.
    // The tables are there (see the test), so no dialog waits for them.
    int RandomState() {
        action_ = QStringLiteral("random state");
        const int before = LogLineCount();
        Main()->randomScrambleAction()->trigger();
        const QStringList lines = LogLines();
        const QString head = lines.value(before);
        if (!head.startsWith(QStringLiteral("Verdrehen zufällig: "))) {
            fault_ = QStringLiteral("no line with the random state's moves: \"%1\"").arg(head);
            return 0;
        }
        const int moves = static_cast<int>(head.mid(20).split(' ', Qt::SkipEmptyParts).size());
        if (moves > 20) fault_ = QStringLiteral("%1 moves for a random state").arg(moves);
        // Turns of the cube as it is: a painted one stays painted.
        return 1 + moves;
    }

    int Empty() {
        action_ = QStringLiteral("empty");
        Main()->clearAction()->trigger();
        real_ = false;
        return 1;
    }

    int ToggleColourDigits() {
        action_ = QStringLiteral("colour digits");
        Main()->colourDigitsAction()->trigger();
        return 0;
    }

    int ToggleNewWindow() {
        QAction* entry = Any(std::array{Main()->moveSequenceAction(), Main()->solutionAction()});
        action_ = QStringLiteral("show or hide via %1").arg(entry->objectName());
        entry->trigger();
        return 0;
    }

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

    // A left drag on the picture sets the speeds; a right one from a sticker
    // turns its layer, one step with one log line.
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
        // Counted by the document's new steps: once the history is full, a
        // step in leaves its count where it was.
        const int commands = counter_.commands;
        QTest::mousePress(View(), button, Qt::NoModifier, from);
        QTest::mouseMove(View(), (from + to) / 2);
        QTest::mouseMove(View(), to);
        QTest::mouseRelease(View(), button, Qt::NoModifier, to);
        View()->tick();
        const bool turned = counter_.commands != commands;
        if (button == Qt::LeftButton && turned) fault_ = QStringLiteral("a left drag changed the cube");
        return turned ? 1 : 0;
    }

    // Undo and redo write one line for the step, whatever it wrote, and give
    // back exactly the cube of that point of the history.
    int Undo() {
        action_ = QStringLiteral("undo %1").arg(QString::fromStdString(Doc().undoName()));
        if (!Doc().canUndo()) {
            Main()->undoAction()->trigger();
            return 0;
        }
        const std::size_t at = history_.size() - 1 - undone_;
        if (at == 0) {
            fault_ = QStringLiteral("undo holds more steps than were made");
            return 0;
        }
        Main()->undoAction()->trigger();
        ++undone_;
        Expect(history_[at - 1]);
        return 1;
    }

    int Redo() {
        action_ = QStringLiteral("redo %1").arg(QString::fromStdString(Doc().redoName()));
        if (!Doc().canRedo()) {
            Main()->redoAction()->trigger();
            return 0;
        }
        const std::size_t at = history_.size() - undone_;
        if (undone_ == 0) {
            fault_ = QStringLiteral("redo holds a step that was never undone");
            return 0;
        }
        Main()->redoAction()->trigger();
        --undone_;
        Expect(history_[at]);
        return 1;
    }

    void Expect(const HistoryPoint& point) {
        if (point.known && !(Doc().stickers() == point.stickers)) fault_ = QStringLiteral("not the cube of that point of the history");
        if (point.real && !IsRealCube(Doc().stickers())) fault_ = QStringLiteral("no longer a real cube");
    }

    std::mt19937 random_;
    quint32 seed_;
    QString folder_;
    bool undo_;
    QString action_;
    QString fault_;
    StepCounter counter_;
    std::deque<HistoryPoint> history_;  // the base state, then one point per step the document holds
    std::size_t undone_ = 0;            // how many of the last points are undone (redo's)
    bool real_ = true;
    int countedFrom_ = -1;  // the log's length before a step whose lines are counted after it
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
    QTest::addColumn<bool>("fullHistory");
    const QString seeds = qEnvironmentVariable("VARDEL_SOAK_SEEDS", "1,20240611,987654321");
    // With undo and redo among the actions, undoing all but the first step at
    // the end gives back the solved cube it started from.
    for (const bool undo : {false, true})
        for (const QString& seed : seeds.split(',', Qt::SkipEmptyParts))
            QTest::newRow(qPrintable("seed " + seed.trimmed() + (undo ? " with undo" : ""))) << seed.trimmed().toUInt() << undo << false;
    // The false fault of a history at its limit: a right drag that turns
    // leaves the step count at 10,000 and still writes its line.
    QTest::newRow("seed 1 with undo on a full history") << 1u << true << true;
}

void TestSoak::randomUseKeepsARealCube() {
    QFETCH(quint32, seed);
    QFETCH(bool, undo);
    QFETCH(bool, fullHistory);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    AppWindows windows;
    Main()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Main()));
    Main()->setSolvedCube();
    QVERIFY2(IsRealCube(Doc().stickers()), "the solved cube is a real cube");
    QVERIFY(!Main()->paintModeBox()->isChecked());  // turn mode
    const CubeFaces solved = Doc().stickers();
    // The "Lösung" window and "Verdrehen zufällig" need the tables: loaded
    // (or built) once before the run, the window hidden again.
    Main()->solutionAction()->trigger();
    if (Solution()->searching() || Solution()->progressBar()->isVisible()) {
        QSignalSpy answered(Solution(), &SolutionWindow::answered);
        QVERIFY2(answered.wait(kTablesTimeoutMs), "the solver's tables did not come");
    }
    Main()->solutionAction()->trigger();

    if (fullHistory) {
        // Turns the real cube only; a run of four quarter turns gives it back.
        for (std::size_t k = 0; Doc().undoCount() < CubeDocument::kHistoryLimit; ++k)
            Doc().turn(Turn{static_cast<std::int32_t>(1 + k / 4 % 3), static_cast<std::int32_t>(1 + k / 12 % 3), 1,
                            static_cast<std::uint8_t>(k / 36 % 2)});
        QCOMPARE(Doc().undoCount(), CubeDocument::kHistoryLimit);
    }
    Soak soak(seed, folder.path(), undo);
    int lines = LogLineCount();
    const int steps = qEnvironmentVariableIsSet("VARDEL_SOAK_STEPS") ? qEnvironmentVariableIntValue("VARDEL_SOAK_STEPS") : kSteps;
    for (int step = 1; step <= steps; ++step) {
        const int added = soak.Step();
        lines += added;
        const QString where = soak.Where(step);
        QVERIFY2(!soak.failed(), qPrintable(where + ": " + soak.fault()));
        QVERIFY2(LogLineCount() == lines, qPrintable(QStringLiteral("%1: log has %2 lines, expected %3")
                                                         .arg(where)
                                                         .arg(LogLineCount())
                                                         .arg(lines)));
        // The turn mode stays: painting goes back to it.
        QVERIFY2(!Main()->paintModeBox()->isChecked(), qPrintable(where + ": paint mode switched on"));
        QVERIFY2(Doc().undoCount() <= CubeDocument::kHistoryLimit, qPrintable(where + ": the history outgrew its limit"));
    }
    // The memo's lines as text agree with the count kept.
    QCOMPARE(LogLines().size(), lines);
    if (!undo) return;
    if (Doc().undoCount() == CubeDocument::kHistoryLimit) {
        // A run longer than the history has forgotten its first steps: undo
        // walks back as far as it holds, to the cube of that point where known.
        while (Doc().canUndo()) Main()->undoAction()->trigger();
        QVERIFY(!Main()->undoAction()->isEnabled());
        if (soak.oldestKnown()) QCOMPARE(Doc().stickers(), soak.oldest());
        return;
    }
    while (Doc().undoCount() > 1) Main()->undoAction()->trigger();
    QCOMPARE(Main()->undoAction()->text(), QString("Rückgängig: auf Standerd setzten"));
    QCOMPARE(Doc().stickers(), solved);
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
