// The cube in and out of the main window: the clipboard both ways, pictures of the net and of the 3D view,
// and files and texts dropped on the window.
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/cube.h"
#include "core/cube_check.h"
#include "core/cube_file.h"
#include "core/document.h"
#include "core/net.h"
#include "gui/support/gui_support.h"
#include "ui/colours.h"
#include "ui/draw_grid.h"
#include "ui/error_box.h"
#include "windows/cube_view_window.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"
#include "windows/move_sequence_window.h"

namespace {

// The solved cube and the cube after R, as the two-phase libraries write them.
const QString kSolvedFacelets = "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB";
// The faces follow in the order U, R, F, D, L, B with nine letters each. After R the right column
// of U holds F stickers, hence UUF three times, while R itself looks unchanged.
const QString kAfterR = "UUFUUFUUFRRRRRRRRRFFDFFDFFDDDBDDBDDBLLLLLLLLLUBBUBBUBB";

// An empty objectName stands for "this box never came"; OneBoxOf counts by it.
struct BoxSeen {
    QString objectName, text;
};

Answer Box(BoxSeen* seen) {
    // The answer copies the pointer and not the struct, so the BoxSeen must outlive the dialog it
    // is filled from.
    return [=](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        seen->objectName = box->objectName();
        seen->text = box->text();
        // Return presses the box's default button. For the overwrite question that means yes, as
        // pictureOverwriteQuestion shows.
        QTest::keyClick(box, Qt::Key_Return);
    };
}

// Types a name into a file dialog, with the scale chosen first when it offers one.
Answer TypePath(const QString& path, int scaleIndex = -1) {
    // The path is captured by value, so callers may pass a temporary such as In("netz").
    return [=](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        // With -1 the scale box is neither looked for nor changed, which suits dialogs without one
        // and tests the preselected scale. Otherwise 0, 1 and 2 stand for 1x, 2x and 4x.
        if (scaleIndex >= 0) {
            auto* scale = dialog->findChild<QComboBox*>("pictureScale");
            QVERIFY(scale);
            scale->setCurrentIndex(scaleIndex);
        }
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(edit);
        edit->setText(path);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

// Runs `action` and answers the message box it shows (at once or from a timer after it); the boxes seen.
std::vector<BoxSeen> OneBoxOf(const std::function<void()>& action) {
    // There is room for three boxes although one is expected, so a surplus box is answered and
    // counted instead of blocking the run. Callers then compare the size with 1.
    std::vector<BoxSeen> seen(3);
    std::vector<Answer> answers;
    // The answers keep pointers to these elements, so the vector must not grow from here on.
    for (BoxSeen& s : seen) answers.push_back(Box(&s));
    AnswerInTurn([&] {
        action();
        // A box may open only after the action has returned, for example after a drop. The wait
        // ends when the first box has been recorded and no modal window is left, or after eight
        // seconds.
        if (!QTest::qWaitFor([&] { return !seen[0].objectName.isEmpty() && !QApplication::activeModalWidget(); }, 8000))
            qWarning("no message box");
    }, answers);
    while (!seen.empty() && seen.back().objectName.isEmpty()) seen.pop_back();
    // Unfilled entries at the end have been cut off, so the size tells how many boxes came; it is
    // 0 when none did.
    return seen;
}

QString Clipboard() { return QApplication::clipboard()->text(); }

// (f + c + r) mod 6 + 1 on every sticker: every colour, no face alike.
CubeFaces VariedCube() {
    // Worked through: the first cell of face 1 is (1 + 1 + 1) % 6 + 1 = 4. For a fixed c and r the
    // six faces give six different colours, so each colour occurs nine times in all, as on a real
    // cube.
    CubeFaces varied;
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) varied(f, c, r) = (f + c + r) % 6 + 1;
    return varied;
}

CubeFaces Solved() {
    CubeFaces c;
    FillStandardCube(c);
    return c;
}

// A cube file as "Speichern" writes it.
void WriteCubeFile(const QString& path, const CubeFaces& cube) {
    const std::string text = CubeFileText(cube, "1.1.2027");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // write returns the number of bytes taken, or -1. The file is closed when f goes out of scope,
    // so the content is on disk when the caller drops or opens it.
    QCOMPARE(f.write(text.data(), qint64(text.size())), qint64(text.size()));
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives a marker text, so a comparison tells it from a file that
    // is there but empty.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

// A drag of `data` over the main window and its drop; whether the window took it.
bool Drop(QMimeData* raw) {
    // Drop takes over the data and frees it on return, as the data of a real drag ends with the
    // drag. Anything the window does later must rely on what it copied out during the event.
    const std::unique_ptr<QMimeData> owned(raw);
    QMimeData* data = raw;
    QWidget* target = Main();
    // Both events go straight to the main window, with a point in the middle of a face as the
    // place of the drop.
    const QPoint at = Main()->faceGrid(3)->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // In a real drag no drop follows an enter that was not accepted, so a refusal ends here and
    // the drop event is never sent.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// The result is not freed here: it is meant to be passed to Drop, which deletes it.
QMimeData* UrlData(const QList<QUrl>& urls) {
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

QMimeData* TextData(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

}  // namespace

class TestStateExchange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // The windows are started anew for each test and each data row, so cube, undo steps and
        // log begin afresh.
        QVERIFY((windows_ = StartedWindows()));
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // A known text that the program itself does not write. Where copying is refused, the tests
        // check that it is still there.
        QApplication::clipboard()->setText("vorher");
    }
    void cleanup() {
        // The windows go first, so the temporary folder is removed only when no window is left
        // that could use it.
        windows_.reset();
        dir_.reset();
    }

    void entriesAndShortcuts();
    void copyStateOfSolvedAndTurned();
    void copyRefusedWithoutFaceletString();
    void pasteIsOneUndoableStep_data();
    void pasteIsOneUndoableStep();
    void refusedPasteNamesPositionChangesNothing_data();
    void refusedPasteNamesPositionChangesNothing();
    void shortcutsInsideSequenceInput();
    void movesToStateMakeTheState();
    void movesToStateOfNoRealCubeSaysWhy();
    void pngAtOneEqualsNetPixelForPixel();
    void pngAtTwoAndFourIsSharp_data();
    void pngAtTwoAndFourIsSharp();
    void svgHasEveryStickerColour();
    void pictureThroughDialog_data();
    void pictureThroughDialog();
    void pictureOverwriteQuestion();
    void pictureRefusedInUnwritableFolder();
    void viewPictureByCtrlSWhileActive();
    void droppedCubeFileOpensAsOpenDoes();
    void droppedLatin1NamedFileOpens();
    void droppedBadCubeFileShowsOpenError();
    void droppedTextIsPasted();
    void otherDropsRefused_data();
    void otherDropsRefused();

private:
    // A full path into the test's own folder, so a name typed into a dialog does not depend on the
    // folder the dialog happens to show.
    QString In(const QString& name) const { return dir_->path() + '/' + name; }
    std::unique_ptr<AppWindows> windows_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestStateExchange::entriesAndShortcuts() {
    QCOMPARE(Main()->copyStateAction()->text(), QString("Zustand kopieren"));
    QCOMPARE(Main()->pasteStateAction()->text(), QString("Zustand einfügen"));
    QCOMPARE(Main()->copyMovesAction()->text(), QString("Züge zum Zustand kopieren"));
    QCOMPARE(Main()->savePictureAction()->text(), QString("Bild speichern …"));
    QCOMPARE(Main()->copyStateAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    QCOMPARE(Main()->pasteStateAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    QVERIFY(Main()->editMenu()->actions().contains(Main()->copyMovesAction()));
    QVERIFY(Main()->cubeMenu()->actions().contains(Main()->savePictureAction()));
    // The specified keys keep their meaning: Strg+C empties, Strg+A shows the 3D view.
    QCOMPARE(Main()->clearAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(Main()->cubeViewAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));

    SetCube(Solved());
    // The keys go to a face of the net and not to the menu, so this checks that the shortcut
    // reaches the window from the widget a user works in.
    QTest::keyClick(Main()->faceGrid(1), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Clipboard(), kSolvedFacelets);
    QApplication::clipboard()->setText("R");
    QTest::keyClick(Main()->faceGrid(1), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Doc().undoName(), std::string(kPasteStepName));
    // The same key without Shift is a different command: it empties the cube as a step of its own.
    // The clipboard must still hold the R put there above.
    QTest::keyClick(Main()->faceGrid(1), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Doc().undoName(), std::string(kEmptyStepName));
    QCOMPARE(Clipboard(), QString("R"));  // Strg+C copied nothing

    // From another window's text field, the event log's, as from the net.
    SetCube(Solved());
    Main()->eventLogAction()->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(EventLog()));
    EventLog()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(EventLog()));
    EventLog()->memo()->setFocus();
    // The memo is a text widget with copying of its own. The clipboard still holds R at this
    // point, so finding the facelets there proves that the state shortcut won.
    QTest::keyClick(EventLog()->memo(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Clipboard(), kSolvedFacelets);
}

void TestStateExchange::copyStateOfSolvedAndTurned() {
    SetCube(Solved());
    Main()->copyStateAction()->trigger();
    QCOMPARE(Clipboard(), kSolvedFacelets);
    // The solved cube turned by R, as another program writes it.
    Doc().turnSequence(std::vector<Turn>{*LayerTurn(Layer::R, 1)}, kTurnStepName);
    Main()->copyStateAction()->trigger();
    // The expected string is a constant and not worked out by the program, so both the order of
    // the faces and the direction of the turn are pinned down.
    QCOMPARE(Clipboard(), kAfterR);
}

void TestStateExchange::copyRefusedWithoutFaceletString() {
    // The start's empty cube has no facelet string.
    const std::size_t steps = Doc().undoCount();
    // The refusal comes as a message box, which would block the test if nothing answered it.
    const auto boxes = OneBoxOf([] { Main()->copyStateAction()->trigger(); });
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes[0].objectName, QString("StateMessage"));
    QVERIFY2(boxes[0].text.contains("leeres Feld"), qPrintable(boxes[0].text));
    QCOMPARE(Clipboard(), QString("vorher"));
    // A refused copy must not leave an undo step behind either.
    QCOMPARE(Doc().undoCount(), steps);
}

void TestStateExchange::pasteIsOneUndoableStep_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("facelets");  // what the cube reads as afterwards
    // For facelets the log repeats the string itself; for moves, below, it gives the cleaned-up
    // sequence with its count.
    QTest::newRow("facelets") << kAfterR << "Zustand eingefügt: " + kAfterR << kAfterR;
    // The lower-case text with blanks and a line break is logged in capitals without blanks, so
    // the log shows what was understood and not the raw clipboard.
    QTest::newRow("facelets, lower case with spaces") << " uufuufuuf rrrrrrrrr ffdffdffd ddbddbddb lllllllll ubbubbubb\n"
                                                      << "Zustand eingefügt: " + kAfterR << kAfterR;
    // The single move R gives the solved cube after R although another cube was loaded before:
    // pasted moves start from the solved cube and not from the current one.
    QTest::newRow("one move") << "R" << "Zustand eingefügt: R (1 Zug)" << kAfterR;
    // An empty facelets column means that the resulting state is not compared; the log line and
    // the undo are still checked.
    QTest::newRow("moves") << " R  U\nR' U' " << "Zustand eingefügt: R U R' U' (4 Züge)" << QString();
    // The sequence is logged as pasted, with two moves, and is not shortened to nothing although
    // it ends at the solved cube.
    QTest::newRow("moves undone by themselves") << "R R'" << "Zustand eingefügt: R R' (2 Züge)" << kSolvedFacelets;
}

void TestStateExchange::pasteIsOneUndoableStep() {
    QFETCH(QString, text);
    QFETCH(QString, logLine);
    QFETCH(QString, facelets);
    // The varied cube is not the result of any row, so even "R R'", which ends solved, must
    // visibly change the document.
    const CubeFaces before = VariedCube();
    SetCube(before);
    const int lines = LogLines().size();
    QApplication::clipboard()->setText(text);
    Main()->pasteStateAction()->trigger();
    QCOMPARE(Doc().undoName(), std::string("Zustand einfügen"));
    QCOMPARE(Main()->undoAction()->text(), QString("Rückgängig: Zustand einfügen"));
    QCOMPARE(LogLines().size(), lines + 1);
    QCOMPARE(LogLines().back(), logLine);
    if (!facelets.isEmpty()) {
        // Copying adds neither a log line nor an undo step here: the undo further down still has
        // to take back the paste, and the log is counted from the same start.
        Main()->copyStateAction()->trigger();
        QCOMPARE(Clipboard(), facelets);
    }
    QVERIFY(Doc().stickers() != before);
    // The net shows it at once.
    QCOMPARE(CellColour(Main()->faceGrid(3), 1, 1), Palette(Doc().stickers()(3, 2, 2)));

    Main()->undoAction()->trigger();
    QVERIFY(Doc().stickers() == before);
    // Undoing appends a line of its own. The line of the paste stays, so the log has grown by two.
    QCOMPARE(LogLines().size(), lines + 2);
    QCOMPARE(LogLines().back(), "Rückgängig: " + logLine);
}

void TestStateExchange::refusedPasteNamesPositionChangesNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");  // what the message holds
    QString x = kAfterR;
    // The index counts from 0 and the message from 1, so index 4 is announced as character 5. The
    // next row puts a digit at index 20 and expects 21.
    x[4] = 'X';
    QTest::newRow("foreign letter") << x << "Zeichen 5";
    QTest::newRow("digit in facelets") << QString(kAfterR).replace(20, 1, "7") << "Zeichen 21";
    // With one of the 54 letters cut off, the message has to name the length needed, since there
    // is no wrong character to point at.
    QTest::newRow("one letter short") << kAfterR.left(53) << "54";
    QTest::newRow("bad move") << "R U Q" << "Q";
    // An empty clipboard is neither facelets nor moves, and the message has to say "weder".
    QTest::newRow("empty") << "" << "weder";
}

void TestStateExchange::refusedPasteNamesPositionChangesNothing() {
    QFETCH(QString, text);
    QFETCH(QString, said);
    const CubeFaces before = VariedCube();
    SetCube(before);
    // Steps and log lines are counted after the cube has been set, so only what the refused paste
    // does can change them.
    const std::size_t steps = Doc().undoCount();
    const int lines = LogLines().size();
    QApplication::clipboard()->setText(text);
    const auto boxes = OneBoxOf([] { Main()->pasteStateAction()->trigger(); });
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes[0].objectName, QString("StateMessage"));
    QVERIFY2(boxes[0].text.contains(said), qPrintable(boxes[0].text));
    QVERIFY(Doc().stickers() == before);
    QCOMPARE(Doc().undoCount(), steps);
    QCOMPARE(LogLines().size(), lines);
}

// The "Zugfolge" input pastes its own text with Strg+V; Strg+Umschalt+V still takes the state.
void TestStateExchange::shortcutsInsideSequenceInput() {
    SetCube(Solved());
    Main()->moveSequenceAction()->trigger();
    QPlainTextEdit* input = Sequence()->input();
    QVERIFY(QTest::qWaitForWindowExposed(Sequence()));
    Sequence()->activateWindow();
    input->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return input->hasFocus(); }));
    QApplication::clipboard()->setText("R");
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(input->toPlainText(), QString("R"));
    // SetCube leaves an open step as the latest one. Finding it still there shows that Strg+V in
    // the input changed only the text and not the cube.
    QCOMPARE(Doc().undoName(), std::string(kOpenStepName));
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Doc().undoName(), std::string(kPasteStepName));
    // Still a single R: the key with Shift went to the cube and was not also carried out by the
    // text field, which would have made it "RR".
    QCOMPARE(input->toPlainText(), QString("R"));
}

void TestStateExchange::movesToStateMakeTheState() {
    // Two sequences turn only outer layers. "M E S" turns the middle layers and moves the centres,
    // which needs the looser comparison at the end of the loop.
    for (const QString& scramble : {QString("R U F' L2 D B'"), QString("R U R' U'"), QString("M E S")}) {
        QApplication::clipboard()->setText(scramble);
        Main()->pasteStateAction()->trigger();
        const CubeFaces made = Doc().stickers();
        Main()->copyStateAction()->trigger();
        const QString facelets = Clipboard();
        Main()->copyMovesAction()->trigger();
        const QString moves = Clipboard();
        // The clipboard held the facelets before this command, so finding something else there
        // proves that the moves were really written.
        QVERIFY2(moves != facelets && !moves.isEmpty(), qPrintable(moves));
        // The moves pasted make the same state from solved.
        SetCube(VariedCube());
        // An unrelated cube is loaded at this point, so the moves can reach the state only if
        // pasting begins from the solved cube.
        Main()->pasteStateAction()->trigger();
        Main()->copyStateAction()->trigger();
        QCOMPARE(Clipboard(), facelets);
        // After middle-layer turns the stickers need not match one by one, because the centres
        // have moved; there only the facelet string has to agree.
        if (scramble != "M E S") QVERIFY(Doc().stickers() == made);
    }
    // Solved: nothing to copy, and it says so.
    SetCube(Solved());
    // The loop has overwritten the text from init, so the marker is set again before checking that
    // nothing is copied.
    QApplication::clipboard()->setText("vorher");
    const auto boxes = OneBoxOf([] { Main()->copyMovesAction()->trigger(); });
    QCOMPARE(boxes.size(), std::size_t(1));
    QVERIFY2(boxes[0].text.contains("gelöst"), qPrintable(boxes[0].text));
    QCOMPARE(Clipboard(), QString("vorher"));
}

void TestStateExchange::movesToStateOfNoRealCubeSaysWhy() {
    // Two stickers of one edge swapped: a flipped edge, which no turn makes.
    CubeFaces flipped = Solved();
    // The two places are the two sides of one edge piece. Swapping them keeps nine stickers of
    // each colour, so counting colours alone does not find the fault.
    std::swap(flipped(3, 2, 1), flipped(5, 2, 3));
    SetCube(flipped);
    const auto boxes = OneBoxOf([] { Main()->copyMovesAction()->trigger(); });
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes[0].objectName, QString("StateMessage"));
    // The box must give the reason for the refusal and not begin with the sentence for a valid
    // cube.
    QVERIFY2(!boxes[0].text.startsWith(kValidCubeText) && !boxes[0].text.isEmpty(), qPrintable(boxes[0].text));
    QCOMPARE(Clipboard(), QString("vorher"));
    // The same words as "Würfel prüfen" says.
    BoxSeen check;
    // The check command is run on the same cube, so the expected wording comes from the program
    // and is not written down twice.
    AnswerInTurn([] { Main()->checkAction()->trigger(); }, {Box(&check)});
    QCOMPARE(boxes[0].text, check.text);
}

void TestStateExchange::pngAtOneEqualsNetPixelForPixel() {
    SetCube(VariedCube());
    // Digits and framed cells are switched on so that the comparison covers them too and not just
    // plain coloured squares.
    Main()->colourDigitsAction()->setChecked(true);
    Main()->setFramedCells({{3, 2, 2}, {6, 1, 3}});
    // The keyboard on a face: its mark is the window's, not the picture's.
    Main()->faceGrid(3)->setFocus();
    const QImage picture = Main()->netPicture(1);
    // The picture was taken with the focus on face 3. The focus moves away before the window is
    // grabbed, so the two can be equal only if the picture left the focus mark out.
    Main()->paintModeBox()->setFocus();
    QVERIFY(!Main()->faceGrid(3)->hasFocus());
    const QRect net = Main()->netRect();
    QCOMPARE(picture.size(), net.size());
    // The grab is brought to RGB32, so that pixel() gives values that can be compared directly
    // with those of the picture.
    const QImage shown = Main()->clientArea()->grab(net).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), picture.size());
    const QColor ground = Main()->clientArea()->palette().color(QPalette::Window);
    int compared = 0;
    for (int y = 0; y < net.height(); ++y)
        for (int x = 0; x < net.width(); ++x) {
            bool onGrid = false;
            // x and y count from the corner of the net, the grids' geometry from the corner of
            // their parent, so the net's corner is added before the test.
            for (int face = 1; face <= 6; ++face) onGrid |= Main()->faceGrid(face)->geometry().contains(net.topLeft() + QPoint(x, y));
            if (onGrid) {
                if (shown.pixel(x, y) != picture.pixel(x, y))
                    QFAIL(qPrintable(QString("pixel %1,%2 differs").arg(x).arg(y)));
                ++compared;
            } else {
                // Between the grids the picture is checked against the window's ground colour
                // instead of the grab.
                QCOMPARE(QColor(picture.pixel(x, y)), ground);
            }
        }
    // A region joins its parts without counting overlaps twice. The sum of its rectangles is thus
    // the exact number of grid pixels, and comparing it with the count shows that no grid was
    // skipped or lay partly outside the net.
    QRegion grids;
    for (int face = 1; face <= 6; ++face) grids += Main()->faceGrid(face)->geometry();
    int area = 0;
    for (const QRect& r : grids) area += r.width() * r.height();
    QCOMPARE(compared, area);
}

void TestStateExchange::pngAtTwoAndFourIsSharp_data() {
    QTest::addColumn<int>("scale");
    QTest::newRow("2x") << 2;
    QTest::newRow("4x") << 4;
}

void TestStateExchange::pngAtTwoAndFourIsSharp() {
    QFETCH(int, scale);
    SetCube(VariedCube());
    Main()->paintModeBox()->setFocus();
    const QImage one = Main()->netPicture(1);
    const QImage big = Main()->netPicture(scale);
    // The size is checked first because the loop divides: at 4x, pixel (7, 9) belongs to pixel (1,
    // 2) of the 1x picture, and with equal proportions no lookup leaves it.
    QCOMPARE(big.size(), one.size() * scale);
    // Each pixel a square of the same colour: drawn at the scale, no blur between them.
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            if (big.pixel(x, y) != one.pixel(x / scale, y / scale))
                QFAIL(qPrintable(QString("pixel %1,%2 differs from its 1x pixel").arg(x).arg(y)));
}

void TestStateExchange::svgHasEveryStickerColour() {
    SetCube(VariedCube());
    const QByteArray svg = Main()->netSvg();
    // Six faces of nine stickers make 54, one rectangle each. A background drawn as a rectangle
    // would break this count.
    QCOMPARE(svg.count("<rect"), 54);
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    const QRect net = Main()->netRect();
    QImage back(net.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels and the SVG need not cover the gaps between the faces, so
    // the image is filled before drawing.
    back.fill(Qt::white);
    {
        // The block ends the painter before the image is read.
        QPainter painter(&back);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(net.size())));
    }
    for (int face = 1; face <= 6; ++face) {
        DrawGrid* grid = Main()->faceGrid(face);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                // The grid's place relative to the net plus the middle of the cell inside the
                // grid: well inside the sticker, so lines and smoothing at its border do not
                // matter.
                const QPoint centre = grid->pos() - net.topLeft() + grid->cellRect(x, y).center();
                // The stickers are numbered from 1 and the cells on screen from 0; ShownSticker
                // finds the sticker belonging to a cell, as the face is shown.
                QCOMPARE(QColor(back.pixel(centre)), StickerColour(ShownSticker(Doc().stickers(), face, x, y)));
            }
    }
}

void TestStateExchange::pictureThroughDialog_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("scaleIndex");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("scale");  // 0: SVG
    // Without a choice in the scale box the picture is saved at 1x.
    QTest::newRow("no ending gets png") << "netz" << -1 << "netz.png" << 1;
    QTest::newRow("png at 4x") << "netz.png" << 2 << "netz.png" << 4;
    // The ending is recognised in capitals too, and the name is kept as typed: no second ending
    // and no lower case.
    QTest::newRow("PNG ending in capitals") << "Netz.PNG" << 1 << "Netz.PNG" << 2;
    // The ending decides the format. The scale chosen along with it has no effect on an SVG.
    QTest::newRow("svg by its ending") << "netz.svg" << 2 << "netz.svg" << 0;
    // An ending that is neither png nor svg counts as part of the name, so .png is added and does
    // not replace it.
    QTest::newRow("other ending gets png") << "netz.v2" << -1 << "netz.v2.png" << 1;
}

void TestStateExchange::pictureThroughDialog() {
    QFETCH(QString, typed);
    QFETCH(int, scaleIndex);
    QFETCH(QString, saved);
    QFETCH(int, scale);
    SetCube(VariedCube());
    Main()->paintModeBox()->setFocus();
    BoxSeen done;
    // The result is the number of dialogs answered: 2 means that both the file dialog and the
    // message after it came.
    QCOMPARE(AnswerInTurn([] { Main()->savePictureAction()->trigger(); }, {TypePath(In(typed), scaleIndex), Box(&done)}), 2);
    QCOMPARE(done.objectName, QString("SavedMessage"));
    QCOMPARE(done.text, "Die Datei [" + saved + "] wurde erfolgreich gespeichert!");
    // Only the picture: no temporary file is left beside it.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{saved});
    // The file is compared with what the window draws now; the cube and its display have not
    // changed since it was saved.
    const QByteArray bytes = FileBytes(In(saved));
    if (scale == 0) {
        QCOMPARE(bytes, Main()->netSvg());
    } else {
        QImage read;
        // The format is named explicitly, so the content must really be PNG whatever the ending
        // says.
        QVERIFY(read.loadFromData(bytes, "PNG"));
        QCOMPARE(read.convertToFormat(QImage::Format_RGB32), Main()->netPicture(scale));
    }
    auto* dialog = Main()->pictureDialog();
    QCOMPARE(dialog->windowTitle(), QString("Bild speichern"));
    QCOMPARE(dialog->nameFilters(), (QStringList{"PNG-Bild (*.png)", "SVG-Grafik (*.svg)"}));
}

void TestStateExchange::pictureOverwriteQuestion() {
    QFile old(In("netz.png"));
    // Old content that no picture could produce, so an overwritten file is recognised at once.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("OLD") == 3);
    old.close();
    BoxSeen question, done;
    AnswerInTurn([] { Main()->savePictureAction()->trigger(); },
                 {TypePath(In("netz")), [&](QWidget* w) {
                      auto* box = qobject_cast<QMessageBox*>(w);
                      QVERIFY(box);
                      question.objectName = box->objectName();
                      question.text = box->text();
                      QTest::keyClick(box, Qt::Key_Escape);  // Nein
                  }});
    QCOMPARE(question.objectName, QString("OverwriteQuestion"));
    QCOMPARE(question.text, QString("Die Datei [netz.png] existiert bereits! Soll sie überschrieben werden?"));
    // After "Nein" the old bytes must be untouched: the file may not be opened for writing before
    // the question is answered.
    QCOMPARE(FileBytes(In("netz.png")), QByteArray("OLD"));
    // In the second round Return accepts the question, so three dialogs come: the file dialog, the
    // question and the message about the saved file.
    QCOMPARE(AnswerInTurn([] { Main()->savePictureAction()->trigger(); }, {TypePath(In("netz")), Box(&question), Box(&done)}), 3);
    QCOMPARE(done.objectName, QString("SavedMessage"));
    // A PNG file starts with the byte 0x89 and the letters PNG.
    QVERIFY(FileBytes(In("netz.png")).startsWith("\x89PNG"));
}

void TestStateExchange::pictureRefusedInUnwritableFolder() {
    if (::geteuid() != 0) {
        // Mode 0555 lets the folder be listed and entered but allows no new file in it.
        QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 0555) == 0);
    } else {
        // Permission bits do not hold root back. The folder stays readable for others, and the
        // test goes on as a user who may not write there.
        QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 0755) == 0);
        if (::seteuid(65534) != 0) QSKIP("cannot switch to user nobody");
    }
    BoxSeen error;
    // The writing function is called directly, without the dialog, and RunGuarded turns its
    // failure into the error box that is read here. PNG and SVG are both tried.
    AnswerInTurn([&] { RunGuarded([&] { Main()->writePictureFile(dir_->path(), "netz.png", false, 1); }); }, {Box(&error)});
    AnswerInTurn([&] { RunGuarded([&] { Main()->writePictureFile(dir_->path(), "netz.svg", true, 1); }); }, {Box(&error)});
    // Only the effective user was changed, so the real one is still root and can switch back. This
    // and the restored rights come before the checks on the box, because a failing check leaves
    // the function at once and the folder could then not be cleaned up.
    if (::getuid() == 0) QVERIFY(::seteuid(0) == 0);
    ::chmod(QFile::encodeName(dir_->path()).constData(), 0700);
    QCOMPARE(error.objectName, QString("ErrorBox"));
    QCOMPARE(error.text, QString("Dateizugriff verweigert."));
    // A failed save leaves nothing behind, not even a hidden temporary file.
    QVERIFY(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

void TestStateExchange::viewPictureByCtrlSWhileActive() {
    SetCube(VariedCube());
    Main()->cubeViewAction()->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(View()));
    View()->tick();
    View()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(View()));
    // Taken before saving, so that the file and the window on screen can both be compared with the
    // same picture.
    const QImage shown = View()->picture();
    // The picture covers the full width of the window but only 410 pixels of height; the grab
    // further down uses the same area.
    QCOMPARE(shown.size(), QSize(View()->width(), 410));
    BoxSeen done;
    QCOMPARE(AnswerInTurn([] { QTest::keyClick(View(), Qt::Key_S, Qt::ControlModifier); }, {TypePath(In("ansicht")), Box(&done)}), 2);
    QCOMPARE(done.objectName, QString("SavedMessage"));
    // This window offers PNG only, unlike the net, which can also be saved as SVG.
    QCOMPARE(View()->pictureDialog()->nameFilters(), QStringList{"PNG-Bild (*.png)"});
    QImage read;
    QVERIFY(read.load(In("ansicht.png"), "PNG"));
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    // The picture is what the window shows on screen.
    const QImage grabbed = View()->grab(QRect(0, 0, View()->width(), 410)).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(grabbed, shown.convertToFormat(QImage::Format_RGB32));
    // In the main window Strg+S is still "Speichern".
    Main()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Main()));
    // Stays false when no dialog opens at all, so the last check also fails in that case.
    bool cubeDialog = false;
    AnswerInTurn([] { QTest::keyClick(Main()->faceGrid(1), Qt::Key_S, Qt::ControlModifier); }, {[&](QWidget* w) {
                     // The dialog's object name tells which command the key reached; Escape then
                     // closes it without saving.
                     cubeDialog = w->objectName() == "savedlg";
                     QTest::keyClick(w, Qt::Key_Escape);
                 }});
    QVERIFY(cubeDialog);
}

void TestStateExchange::droppedCubeFileOpensAsOpenDoes() {
    WriteCubeFile(In("bunt.cube"), VariedCube());
    SetCube(Solved());
    const std::size_t steps = Doc().undoCount();
    // An accepted drop only says that the window took the file. The cube may change later, so the
    // next line waits for it.
    QVERIFY(Drop(UrlData({QUrl::fromLocalFile(In("bunt.cube"))})));
    QVERIFY(QTest::qWaitFor([] { return Doc().stickers() == VariedCube(); }));
    QCOMPARE(Doc().undoName(), std::string(kOpenStepName));
    // The drop counts as exactly one step, and a single undo brings the solved cube back.
    QCOMPARE(Doc().undoCount(), steps + 1);
    Main()->undoAction()->trigger();
    QVERIFY(Doc().stickers() == Solved());
}

// A file manager sends the name's bytes; a Latin-1 name opens as the open dialog opens it.
void TestStateExchange::droppedLatin1NamedFileOpens() {
    // 0xFC is ü in Latin-1 and no valid UTF-8 on its own, so the name is kept as bytes; a QString
    // would not carry it unchanged.
    const QByteArray raw = QFile::encodeName(dir_->path()) + "/w\xFCrfel.cube";
    const std::string text = CubeFileText(VariedCube(), "1.1.2027");
    // fopen takes the bytes as they are, while QFile would first encode a QString.
    FILE* f = std::fopen(raw.constData(), "wb");
    QVERIFY(f);
    QCOMPARE(std::fwrite(text.data(), 1, text.size(), f), text.size());
    std::fclose(f);
    SetCube(Solved());
    // Percent encoding turns the byte into %FC and leaves the slashes alone, so the address
    // carries the exact name on disk.
    QVERIFY(Drop(UrlData({QUrl::fromEncoded("file://" + raw.toPercentEncoding("/"))})));
    QVERIFY(QTest::qWaitFor([] { return Doc().stickers() == VariedCube(); }));
    QCOMPARE(Doc().undoName(), std::string(kOpenStepName));
}

void TestStateExchange::droppedBadCubeFileShowsOpenError() {
    SetCube(Solved());
    QFile bad(In("kaputt.cube"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // An x stands where the last digit of the sticker row belongs; the rest has the usual form.
    bad.write("w11111111122222222233333333344444444455555555566666666x\r\n");
    bad.close();
    const std::size_t steps = Doc().undoCount();
    // The drop itself is accepted, since by its name this is a cube file. The fault shows only on
    // reading and is reported in a box.
    const auto boxes = OneBoxOf([&] { QVERIFY(Drop(UrlData({QUrl::fromLocalFile(In("kaputt.cube"))}))); });
    QCOMPARE(boxes.size(), std::size_t(1));
    // The same box "Öffnen" shows for this file.
    BoxSeen opened;
    // Opening the same file directly supplies the expected name and text of the box, so the two
    // ways cannot drift apart unnoticed.
    AnswerInTurn([&] { RunGuarded([&] { Main()->openCubeFile(In("kaputt.cube")); }); }, {Box(&opened)});
    QCOMPARE(boxes[0].objectName, opened.objectName);
    QCOMPARE(boxes[0].text, opened.text);
    QVERIFY(Doc().stickers() == Solved());
    QCOMPARE(Doc().undoCount(), steps);
}

void TestStateExchange::droppedTextIsPasted() {
    SetCube(Solved());
    const int lines = LogLines().size();
    QVERIFY(Drop(TextData(kAfterR)));
    QVERIFY(QTest::qWaitFor([] { return Doc().undoName() == kPasteStepName; }));
    QCOMPARE(LogLines().size(), lines + 1);
    QCOMPARE(LogLines().back(), "Zustand eingefügt: " + kAfterR);
    QVERIFY(Drop(TextData("R U R' U'")));
    // The undo name is already that of a paste from the first drop and would end the wait too
    // early. The second drop is recognised by its log line.
    QVERIFY(QTest::qWaitFor([&] { return LogLines().size() == lines + 2; }));
    QCOMPARE(LogLines().back(), QString("Zustand eingefügt: R U R' U' (4 Züge)"));
    // Undoing takes back only the second drop, so the cube is again the one after the first.
    Main()->undoAction()->trigger();
    Main()->copyStateAction()->trigger();
    QCOMPARE(Clipboard(), kAfterR);

    // A text that is no state: its error, nothing changed.
    const CubeFaces before = Doc().stickers();
    const std::size_t steps = Doc().undoCount();
    QString bad = kAfterR;
    // Index 9 is the tenth character, and the message counts from 1.
    bad[9] = '?';
    const auto boxes = OneBoxOf([&] { QVERIFY(Drop(TextData(bad))); });
    QCOMPARE(boxes.size(), std::size_t(1));
    QVERIFY2(boxes[0].text.contains("Zeichen 10"), qPrintable(boxes[0].text));
    QVERIFY(Doc().stickers() == before);
    QCOMPARE(Doc().undoCount(), steps);
}

void TestStateExchange::otherDropsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("two cube files") << "two";
    QTest::newRow("a folder") << "folder";
    // The name ends like a cube file, so the ending alone must not decide.
    QTest::newRow("a folder named like a cube file") << "folder.cube";
    QTest::newRow("a picture file") << "png";
    // The address ends in .cube too, but it names no local file.
    QTest::newRow("a web address") << "http";
    QTest::newRow("only an image") << "image";
}

void TestStateExchange::otherDropsRefused() {
    QFETCH(QString, kind);
    SetCube(Solved());
    // Both files are valid, so the row with two of them can be refused only for their number.
    WriteCubeFile(In("a.cube"), VariedCube());
    WriteCubeFile(In("b.cube"), VariedCube());
    QVERIFY(QDir(dir_->path()).mkdir("ordner.cube"));
    QMimeData* data = nullptr;
    if (kind == "two")
        data = UrlData({QUrl::fromLocalFile(In("a.cube")), QUrl::fromLocalFile(In("b.cube"))});
    else if (kind == "folder")
        data = UrlData({QUrl::fromLocalFile(dir_->path())});
    else if (kind == "folder.cube")
        data = UrlData({QUrl::fromLocalFile(In("ordner.cube"))});
    else if (kind == "png")
        data = UrlData({QUrl::fromLocalFile(In("bild.png"))});
    else if (kind == "http")
        data = UrlData({QUrl("http://localhost/a.cube")});
    else {
        // Neither text nor addresses are set, so nothing in the data could be pasted or opened.
        data = new QMimeData;
        data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    }
    const std::size_t steps = Doc().undoCount();
    // The refusal must show in the events' accepted state, which is what lets the source of a drag
    // know; the next line checks that no box appears as well.
    QVERIFY(!Drop(data));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Doc().undoCount(), steps);
}

// As the test class is declared in this source file, its moc output is included below.
QTEST_MAIN(TestStateExchange)
#include "tst_state_exchange.moc"
