// "Drehungen zeigen": the 3D view plays the turns the document has made, as
// the turned layer rotating, on a clock the test drives; and a right-button drag
// on a sticker of the picture turns the layer it points along.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/document.h"
#include "core/face_turns.h"
#include "gui/support/gui_support.h"
#include "ui/face_painter.h"
#include "windows/cube_view_window.h"
#include "windows/main_window.h"

namespace {

// The still picture of these stickers at the view's present orientation.
QImage StillPicture(const CubeFaces& cube) {
    QImage picture(444, 444, QImage::Format_RGB32);
    ComposeFrame(picture, View()->background(), View()->geometry3D(), cube, View()->showOriginBox()->isChecked());
    return picture;
}

bool SamePicture(const QImage& a, const QImage& b) {
    for (int y = 0; y < 444; ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), 444 * 4) != 0) return false;
    return true;
}

void SendMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
    QMouseEvent event(type, QPointF(at), View()->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(View(), &event);
}

void RightDrag(QPoint from, QPoint to) {
    SendMouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, from);
    // In two steps, as a hand moves: the turn is made once the drag is long enough.
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, from + (to - from) / 4);
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, to);
    SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, to);
}

}  // namespace

class TestTurnAnimation : public QObject {
    Q_OBJECT

    std::unique_ptr<AppWindows> windows;
    double now = 0;

    // The view shown and paused ("Weiter"), its clock the test's, at angles 30, 40, 0
    // (faces 3, 4 and 5 towards the viewer), the cube solved.
    void prepare(bool showTurns) {
        View()->setClock([this] { return now; });
        Main()->cubeViewAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(View()));
        QTest::mouseClick(View()->playPauseButton(), Qt::LeftButton);
        QCOMPARE(View()->playPauseButton()->text(), QString("Weiter"));
        Main()->setSolvedCube();
        View()->xSpeedBar()->setValue(50);
        View()->ySpeedBar()->setValue(50);
        for (int k = 0; k < 6; ++k) View()->tick();
        View()->xSpeedBar()->setValue(0);
        View()->tick();
        View()->tick();
        View()->ySpeedBar()->setValue(0);
        QCOMPARE(View()->angleX(), 30.0L);
        QCOMPARE(View()->angleY(), 40.0L);
        if (showTurns) Main()->showTurnsAction()->trigger();
    }

    void at(double seconds) {
        now = seconds;
        View()->turnTick();
    }

private Q_SLOTS:
    void init() {
        now = 0;
        QVERIFY((windows = StartedWindows()));
    }
    void cleanup() {
        if (Main()) View()->timer()->stop();
        windows.reset();
    }

    void entryInAnsichtOffAtStart() {
        QAction* entry = Main()->showTurnsAction();
        QVERIFY(entry);
        QCOMPARE(entry->text(), QString("Drehungen zeigen"));
        QVERIFY(entry->isCheckable());
        QVERIFY(!entry->isChecked());
        QVERIFY(Main()->viewMenu()->actions().contains(entry));
        QVERIFY(!View()->turnsShown());
        entry->trigger();
        QVERIFY(View()->turnsShown());
    }

    // Unticked, a turn shows only at the next tick and as the still picture.
    void offTheViewIsTheStillOne() {
        prepare(false);
        const QImage before = View()->frame();
        Doc().turn(*LayerTurn(Layer::R, 1));
        QVERIFY(!View()->turnPlaying());
        QVERIFY(!View()->turnTimer()->isActive());
        QVERIFY(SamePicture(View()->frame(), before));  // nothing drawn until the spin ticks
        View()->tick();
        QVERIFY(SamePicture(View()->frame(), StillPicture(Doc().stickers())));
    }

    // The frames in between differ from both ends and from each other; the
    // last is the still picture of the new state; the frame the window
    // composes step by step equals one composed from scratch.
    void framesOfOneTurn_data() {
        QTest::addColumn<QString>("move");
        QTest::addColumn<double>("seconds");
        QTest::newRow("R, an outer layer") << "R" << 0.25;
        QTest::newRow("M, a middle slice") << "M" << 0.25;
        QTest::newRow("U2, a half turn") << "U2" << 0.35;
        QTest::newRow("F', the front layer back") << "F'" << 0.25;
        QTest::newRow("x, the whole cube") << "x" << 0.25;
    }
    void framesOfOneTurn() {
        QFETCH(QString, move);
        QFETCH(double, seconds);
        prepare(true);
        const CubeFaces solved = Doc().stickers();
        const QImage start = StillPicture(solved);
        QVERIFY(SamePicture(View()->frame(), start));
        const Layer layers[]{Layer::R, Layer::M, Layer::U, Layer::F};
        const char letters[]{'R', 'M', 'U', 'F'};
        if (move == "x") {
            Doc().turnSequence({*LayerTurn(Layer::R, 1), *LayerTurn(Layer::M, -1), *LayerTurn(Layer::L, -1)}, kTurnStepName);
        } else {
            const int k = static_cast<int>(std::find(std::begin(letters), std::end(letters), move[0].toLatin1()) - letters);
            const int quarters = move.endsWith('2') ? 2 : move.endsWith('\'') ? -1 : 1;
            Doc().turn(*LayerTurn(layers[k], quarters));
        }
        // The document has turned at once; the view plays it.
        QVERIFY(Doc().stickers() != solved);
        QVERIFY(View()->turnPlaying());
        QVERIFY(View()->turnTimer()->isActive());
        const QImage end = StillPicture(Doc().stickers());
        QImage previous = View()->frame();
        for (double share : {0.2, 0.5, 0.8}) {
            at(share * seconds);
            const QImage frame = View()->frame();
            QVERIFY2(!SamePicture(frame, start), qPrintable(QString("at %1 the old state still stands").arg(share)));
            QVERIFY2(!SamePicture(frame, end), qPrintable(QString("at %1 the new state stands already").arg(share)));
            QVERIFY(!SamePicture(frame, previous));
            QImage scratch(444, 444, QImage::Format_RGB32);
            FrameComposer fresh;
            Matrix4 view = BuildRotationMatrix(DegreesToRadians(30), DegreesToRadians(40), 0);
            fresh.Compose(scratch, View()->background(), View()->geometry3D(), view, solved, true, View()->turnPose());
            QVERIFY(SamePicture(frame, scratch));
            previous = frame;
        }
        at(seconds + 0.001);
        QVERIFY(!View()->turnPlaying());
        QVERIFY(SamePicture(View()->frame(), end));
        // The spin was paused all along.
        QCOMPARE(View()->angleX(), 30.0L);
        QCOMPARE(View()->angleY(), 40.0L);
    }

    void aScrambleOfThirtyTurnsPlaysWithinTwoSeconds() {
        prepare(true);
        Main()->scrambleAction(3)->trigger();
        QVERIFY(View()->turnPlaying());
        int frames = 0;
        while (View()->turnPlaying()) {
            at(now + 1.0 / 60);
            ++frames;
            QVERIFY(frames < 200);
        }
        QVERIFY2(now <= 2.0 + 1.0 / 60, qPrintable(QString("played %1 s").arg(now)));
        QVERIFY(now >= 1.9);
        QVERIFY(SamePicture(View()->frame(), StillPicture(Doc().stickers())));
    }

    void turnsWaitTheirTurn() {
        prepare(true);
        Doc().turn(*LayerTurn(Layer::R, 1));
        at(0.1);
        Doc().turn(*LayerTurn(Layer::U, 1));
        Doc().undo();  // the undo of U plays as U' after it
        at(0.2);
        QCOMPARE(View()->turnPose()->dimension, 1);  // R still
        at(0.3);
        QCOMPARE(View()->turnPose()->dimension, 2);
        at(0.25 + 0.25 + 0.1);
        QCOMPARE(View()->turnPose()->dimension, 2);
        at(0.25 * 3 + 0.01);
        QVERIFY(!View()->turnPlaying());
        QVERIFY(SamePicture(View()->frame(), StillPicture(Doc().stickers())));
    }

    void aChangeNotMadeOfTurnsEndsThePlay_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("paint") << 0;
        QTest::newRow("open") << 1;
        QTest::newRow("solved") << 2;
        QTest::newRow("empty") << 3;
        QTest::newRow("\"Drehungen zeigen\" unticked") << 4;
    }
    void aChangeNotMadeOfTurnsEndsThePlay() {
        QFETCH(int, change);
        prepare(true);
        Main()->scrambleAction(2)->trigger();
        at(0.5);
        QVERIFY(View()->turnPlaying());
        CubeFaces cube = Doc().stickers();
        switch (change) {
            case 0: SetSticker(3, 2, 2, 0); break;
            case 1: cube(4, 1, 1) = 0; SetCube(cube); break;
            case 2: Main()->setSolvedCube(); break;
            case 3: Main()->clearCube(); break;
            case 4: Main()->showTurnsAction()->trigger(); break;
        }
        QVERIFY(!View()->turnPlaying());
        QVERIFY(!View()->turnTimer()->isActive());
        // At once, with no tick of the spin.
        QVERIFY(SamePicture(View()->frame(), StillPicture(Doc().stickers())));
    }

    // Running, the spin's ticks turn the cube and play the layer alike.
    void spinAndLayerTogether() {
        prepare(true);
        QTest::mouseClick(View()->playPauseButton(), Qt::LeftButton);
        QVERIFY(View()->timer()->isActive());
        View()->xSpeedBar()->setValue(10);
        Doc().turn(*LayerTurn(Layer::R, 1));
        now = 0.1;
        View()->tick();
        QCOMPARE(View()->angleX(), 31.0L);
        QVERIFY(View()->turnPlaying());
        // Its own timer does not run, and would not draw, meanwhile.
        QVERIFY(!View()->turnTimer()->isActive());
        const QImage frame = View()->frame();
        now = 0.2;
        View()->turnTick();
        QVERIFY(SamePicture(View()->frame(), frame));
        QCOMPARE(View()->angleX(), 31.0L);
    }

    // With the spin running, each of its ticks is one frame of the turn, timed
    // by the clock: the frames in between are the turning painter's at the
    // spin's new angles, and the tick after the turn's time is the still
    // picture. Paused half way, the turn timer takes over, and running again
    // hands the turn back to the spin's ticks.
    void spinTicksPlayTheTurn() {
        prepare(true);
        QTest::mouseClick(View()->playPauseButton(), Qt::LeftButton);
        QVERIFY(View()->timer()->isActive());
        View()->ySpeedBar()->setValue(20);
        const CubeFaces solved = Doc().stickers();
        Doc().turn(*LayerTurn(Layer::U, 2));
        QVERIFY(View()->turnPlaying());
        QVERIFY(!View()->turnTimer()->isActive());
        long double angleY = 40;
        QImage previous = View()->frame();
        for (double t : {0.05, 0.1, 0.15}) {
            now = t;
            View()->tick();
            angleY += 2;
            QCOMPARE(View()->angleY(), angleY);
            QVERIFY(View()->turnPlaying());
            const long double expected = QuarterTurnAngle(2, 0) * 2 * TurnPlayer::Ease(t / TurnPlayer::kHalfTurn);
            QVERIFY(std::abs(static_cast<double>(View()->turnPose()->angle - expected)) < 1e-9);
            QImage scratch(444, 444, QImage::Format_RGB32);
            FrameComposer fresh;
            const Matrix4 view = BuildRotationMatrix(DegreesToRadians(30), DegreesToRadians(angleY), 0);
            fresh.Compose(scratch, View()->background(), View()->geometry3D(), view, solved, true, View()->turnPose());
            QVERIFY(SamePicture(View()->frame(), scratch));
            QVERIFY(!SamePicture(View()->frame(), previous));
            previous = View()->frame();
        }
        // Paused: the angles stand, the turn plays on on its own timer.
        QTest::mouseClick(View()->playPauseButton(), Qt::LeftButton);
        QVERIFY(!View()->timer()->isActive());
        QVERIFY(View()->turnTimer()->isActive());
        at(0.2);
        QCOMPARE(View()->angleY(), angleY);
        QVERIFY(View()->turnPlaying());
        // Running again: back on the spin's ticks.
        QTest::mouseClick(View()->playPauseButton(), Qt::LeftButton);
        QVERIFY(View()->timer()->isActive());
        QVERIFY(!View()->turnTimer()->isActive());
        now = 0.36;
        View()->tick();
        QCOMPARE(View()->angleY(), angleY + 2);
        QVERIFY(!View()->turnPlaying());
        QVERIFY(!View()->turnTimer()->isActive());
        QVERIFY(SamePicture(View()->frame(), StillPicture(Doc().stickers())));
    }

    void hiddenViewPlaysNothing() {
        prepare(true);
        Main()->cubeViewAction()->trigger();  // hidden
        Doc().turn(*LayerTurn(Layer::R, 1));
        QVERIFY(!View()->turnPlaying());
    }

    // A right press on a sticker and a drag of 8 pixels or more: one ordinary
    // turn of the layer the drag points along (as a real cube turns when that
    // sticker is pushed that way), with its log line and undo step. Corners of
    // the picture at angles 30, 40, 0 from the worked example: faces 3 (front),
    // 4 (right) and 5 (top) are seen.
    void rightDragTurnsALayer_data() {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<int>("layer");
        QTest::addColumn<int>("quarters");
        // front: the top left sticker at about (93, 192), the bottom right one at (238, 307)
        QTest::newRow("front top left, right: U'") << QPoint(93, 192) << QPoint(30, 0) << int(Layer::U) << -1;
        QTest::newRow("front top left, left: U") << QPoint(93, 192) << QPoint(-30, 0) << int(Layer::U) << 1;
        QTest::newRow("front top left, down: L") << QPoint(93, 192) << QPoint(6, 30) << int(Layer::L) << 1;
        QTest::newRow("front bottom right, up: R") << QPoint(238, 307) << QPoint(-6, -30) << int(Layer::R) << 1;
        // right: its front top sticker at about (239, 175), its back bottom one at (357, 224)
        QTest::newRow("right front top, towards the back: U'") << QPoint(239, 175) << QPoint(22, -20) << int(Layer::U) << -1;
        QTest::newRow("right front top, towards the front: U") << QPoint(239, 175) << QPoint(-22, 20) << int(Layer::U) << 1;
        QTest::newRow("right front top, down: F") << QPoint(239, 175) << QPoint(6, 18) << int(Layer::F) << 1;
        QTest::newRow("right back bottom, up: B") << QPoint(357, 224) << QPoint(-6, -18) << int(Layer::B) << 1;
        // top: its front left sticker at about (101, 146), its back right one at (278, 80)
        QTest::newRow("top front left, right: F") << QPoint(101, 146) << QPoint(30, 0) << int(Layer::F) << 1;
        QTest::newRow("top front left, left: F'") << QPoint(101, 146) << QPoint(-30, 0) << int(Layer::F) << -1;
        QTest::newRow("top front left, towards the back: L'") << QPoint(101, 146) << QPoint(22, -20) << int(Layer::L) << -1;
        QTest::newRow("top back right, towards the front: R'") << QPoint(278, 80) << QPoint(-22, 20) << int(Layer::R) << -1;
    }
    void rightDragTurnsALayer() {
        QFETCH(QPoint, press);
        QFETCH(QPoint, drag);
        QFETCH(int, layer);
        QFETCH(int, quarters);
        prepare(false);
        const std::size_t steps = Doc().undoCount();
        const int lines = LogLines().size();
        CubeFaces expected = Doc().stickers();
        const Turn turn = *LayerTurn(static_cast<Layer>(layer), quarters);
        TurnSlice(expected, turn);
        RightDrag(press, press + drag);
        QCOMPARE(Doc().undoCount(), steps + 1);
        QCOMPARE(QString::fromStdString(Doc().undoName()), QString("Drehen"));
        QCOMPARE(LogLines().size(), lines + 1);
        QCOMPARE(LogLines().last(), QString::fromStdString(TurnLogLine(turn)));
        QVERIFY(Doc().stickers() == expected);
        QCOMPARE(View()->xSpeedBar()->value(), 0);  // the left drag's speeds stay
        QCOMPARE(View()->ySpeedBar()->value(), 0);
    }

    void rightPressWithoutDragChangesNothing() {
        prepare(true);
        const std::size_t steps = Doc().undoCount();
        const CubeFaces cube = Doc().stickers();
        RightDrag(QPoint(93, 192), QPoint(98, 196));  // less than 8 pixels
        SendMouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(93, 192));
        SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(93, 192));
        RightDrag(QPoint(20, 20), QPoint(80, 20));  // off the cube
        QCOMPARE(Doc().undoCount(), steps);
        QVERIFY(Doc().stickers() == cube);
        QVERIFY(!View()->turnPlaying());
        // With the option on, a drag's turn plays like any other.
        RightDrag(QPoint(93, 192), QPoint(123, 192));
        QCOMPARE(Doc().undoCount(), steps + 1);
        QVERIFY(View()->turnPlaying());
    }

    // One drag, one turn: dragging on does not turn again.
    void oneTurnADrag() {
        prepare(false);
        const std::size_t steps = Doc().undoCount();
        SendMouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(93, 192));
        for (int dx = 4; dx <= 120; dx += 4) SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(93 + dx, 192));
        SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(213, 192));
        QCOMPARE(Doc().undoCount(), steps + 1);
    }
};

QTEST_MAIN(TestTurnAnimation)
#include "tst_turn_animation.moc"
