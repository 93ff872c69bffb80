// The 3D view: the frame's pixels, the tick's angles, dragging, the controls and
// the show, hide and pause states.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/application.h"
#include "windows/main_window.h"
#include "gui/support/gui_support.h"
#include "windows/cube_view_window.h"

namespace {

// These tests check the rotating view by its numbers, pixels and visible state. Most of them call
// tick() by hand, so the angles follow exactly from the scroll bar values and the number of calls;
// tests of running, pausing and closing let the real timer work. A tick adds a tenth of each bar's
// value to that axis's angle in degrees and draws the cube into a picture, which the tests read
// directly or through the window. The bars are set by hand, by dragging, by the labels or by
// Reset.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// Each call adds value / 10 degrees per axis and draws a frame: a bar at 50 gives 5 degrees, so
// Tick(6) gives 30. The calls are direct and need neither a running timer nor a shown window.
void Tick(int times = 1) {
    for (int k = 0; k < times; ++k) View()->tick();
}

// The entry toggles, so what a call does depends on its check mark: without the mark it shows the
// window and starts the timer, with it the window is hidden and the timer stopped.
void ClickMenu3D() { Main()->cubeViewAction()->trigger(); }

// What the state table looks at.
struct ViewState {
    // The three can differ: after the close box the timer may still run while the window is hidden
    // and the mark is gone.
    bool timerRunning, shown, checked;
    // The caption is recorded apart from the timer because it does not simply follow it: "Weiter"
    // can stand on the button while the cube turns.
    QString caption;
};
// The braces fill ViewState by position, so the order here must match its members; the first three
// are all bool, and a swap would compile.
ViewState StateNow() {
    return {View()->timer()->isActive(), View()->isVisible(), Main()->cubeViewAction()->isChecked(), View()->playPauseButton()->text()};
}

}  // namespace

// Each test starts with the window hidden, the timer stopped, and angles and speeds at 0. Many
// tests read pixels at fixed positions that hold for angles 0, so they press Reset first or leave
// the bars alone.
class TestView3D : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void init() {
        QVERIFY((windows = StartedWindows()));
    }

    void cleanup() {
        // Stops the timer while the view still exists, so no tick falls into the teardown. The
        // check covers an init that failed and left no main window.
        if (Main()) View()->timer()->stop();
        windows.reset();
    }

    void windowLayout() {
        QCOMPARE(View()->windowTitle(), QString("3D Ansicht"));
        // The height is the 410 pixels above the panel plus the panel's 72.
        QCOMPARE(View()->size(), QSize(436, 482));
        QCOMPARE(View()->pos(), QPoint(444, 201));
        QVERIFY(View()->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(View()->panel()->geometry(), QRect(0, 410, 436, 72));
        QCOMPARE(View()->xLabel()->geometry(), QRect(29, 3, 45, 13));
        QCOMPARE(View()->yLabel()->geometry(), QRect(162, 3, 45, 13));
        QCOMPARE(View()->zLabel()->geometry(), QRect(291, 5, 45, 13));
        QCOMPARE(View()->xSpeedBar()->geometry(), QRect(23, 20, 121, 13));
        QCOMPARE(View()->ySpeedBar()->geometry(), QRect(156, 20, 121, 13));
        QCOMPARE(View()->zSpeedBar()->geometry(), QRect(285, 21, 121, 13));
        QCOMPARE(View()->resetButton()->geometry(), QRect(288, 39, 49, 25));
        QCOMPARE(View()->playPauseButton()->geometry(), QRect(344, 39, 65, 25));
        QCOMPARE(View()->showOriginBox()->geometry(), QRect(24, 40, 105, 17));
        QCOMPARE(View()->stopOnReleaseBox()->geometry(), QRect(136, 40, 129, 17));
        const QString hint = QString::fromUtf8("Hier klicken um den Regler zurück zusetzten");
        for (QLabel* label : {View()->xLabel(), View()->yLabel(), View()->zLabel()}) QCOMPARE(label->toolTip(), hint);
        QCOMPARE(View()->xLabel()->text(), QString("X Rotate:"));
        QCOMPARE(View()->zLabel()->text(), QString("Z Rotate:"));
        for (QScrollBar* bar : {View()->xSpeedBar(), View()->ySpeedBar(), View()->zSpeedBar()}) {
            QCOMPARE(bar->orientation(), Qt::Horizontal);
            // With a tenth of a degree per unit, this range allows at most 5 degrees per tick in
            // either direction.
            QCOMPARE(bar->minimum(), -50);
            QCOMPARE(bar->maximum(), 50);
            QCOMPARE(bar->value(), 0);
        }
        QCOMPARE(View()->resetButton()->text(), QString("Reset"));
        QCOMPARE(View()->playPauseButton()->text(), QString("Play/ Pause"));
        QCOMPARE(View()->showOriginBox()->text(), QString("Ursprung Zeigen"));
        QCOMPARE(View()->stopOnReleaseBox()->text(), QString("stoppen on mouse up"));
        QVERIFY(View()->showOriginBox()->isChecked());
        QVERIFY(View()->stopOnReleaseBox()->isChecked());
        QCOMPARE(View()->stopOnReleaseBox()->toolTip(),
                 QString::fromUtf8("hält den Würfel an, wenn die mittlere Maustaste nach den drehen los gelassen wird"));
        // One millisecond is the shortest interval above zero, and the precise type asks Qt to
        // keep to it instead of allowing the coarse timer's tolerance.
        QCOMPARE(View()->timer()->interval(), 1);
        QCOMPARE(View()->timer()->timerType(), Qt::PreciseTimer);
    }

    void backgroundIsWhiteWithBlackFrame() {
        // The picture is larger than the part of the window that shows it: 444 columns against
        // 436, and 444 rows against the 410 above the panel.
        QCOMPARE(View()->background().size(), QSize(444, 444));
        QCOMPARE(View()->frame().size(), QSize(444, 444));
        for (QPoint p : {QPoint(0, 0), QPoint(443, 0), QPoint(0, 443), QPoint(443, 443), QPoint(200, 0), QPoint(0, 200),
                         QPoint(443, 200), QPoint(200, 443)})
            QCOMPARE(View()->background().pixelColor(p), kBlack);
        // (1, 1) and (442, 442) are the first pixels inside the corners, so the frame is exactly
        // one pixel wide there.
        for (QPoint p : {QPoint(1, 1), QPoint(442, 442), QPoint(222, 200)}) QCOMPARE(View()->background().pixelColor(p), kWhite);
    }

    // At angles 0 only face 3 shows: nine squares cut at 122, 188, 254, 322 and 100, 166, 232, 300.
    void frameAtAnglesZero() {
        Main()->setSolvedCube();
        QTest::mouseClick(View()->resetButton(), Qt::LeftButton);
        // The steps are 66, 66 and 68 pixels, so the last column and row are slightly larger; the
        // whole square measures 200.
        const int xs[4]{122, 188, 254, 322};
        const int ys[4]{100, 166, 232, 300};
        const QImage shown = View()->grab().toImage();
        // The drawn frame and the grabbed window go through the same checks at the same
        // coordinates, so the window must paint the frame unshifted from its top left corner.
        for (const QImage& picture : {View()->frame(), shown}) {
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // Every pixel strictly between the lines carries the sticker colour.
                    for (int x = xs[i] + 1; x < xs[i + 1]; x += 5)
                        for (int y = ys[j] + 1; y < ys[j + 1]; y += 5)
                            QCOMPARE(picture.pixelColor(x, y), Palette(3));
                    // The steps of five can miss the far corner, so the last pixel before the next
                    // two lines is checked separately.
                    QCOMPARE(picture.pixelColor(xs[i + 1] - 1, ys[j + 1] - 1), Palette(3));
                }
            for (int k = 0; k < 4; ++k)
                for (int t = 100; t <= 300; t += 7) {
                    // t runs along the 200 pixel edge from 100. The square starts at column 122
                    // but at row 100, hence t + 22 for the horizontal lines.
                    QCOMPARE(picture.pixelColor(xs[k], t), kBlack);
                    QCOMPARE(picture.pixelColor(t + 22, ys[k]), kBlack);
                }
            // Nothing beyond the square but the marker.
            for (QPoint p : {QPoint(121, 200), QPoint(323, 200), QPoint(222, 99), QPoint(222, 301), QPoint(300, 350)})
                QCOMPARE(picture.pixelColor(p), kWhite);
            QCOMPARE(picture.pixelColor(0, 0), kBlack);  // the background's frame
        }
    }

    // From (122, 350) to (72, 350), from there to (72, 300); the third prong has length 0.
    void originMarkerPixels() {
        // Reset ends with a tick of its own, so a fresh frame at angles 0 exists before the pixels
        // are read.
        QTest::mouseClick(View()->resetButton(), Qt::LeftButton);
        for (int x = 72; x <= 122; ++x) QCOMPARE(View()->frame().pixelColor(x, 350), kBlack);
        for (int y = 300; y <= 350; ++y) QCOMPARE(View()->frame().pixelColor(72, y), kBlack);
        // This pixel lies inside the corner and the next three just past the lines: together they
        // show lines one pixel wide that stop at their end points.
        QCOMPARE(View()->frame().pixelColor(73, 349), kWhite);
        QCOMPARE(View()->frame().pixelColor(71, 350), kWhite);
        QCOMPARE(View()->frame().pixelColor(72, 351), kWhite);
        QCOMPARE(View()->frame().pixelColor(123, 350), kWhite);

        View()->showOriginBox()->setChecked(false);
        // The picture read below is the one drawn by this tick, the first after the box was
        // cleared.
        Tick();
        for (QPoint p : {QPoint(100, 350), QPoint(72, 320), QPoint(72, 350)}) QCOMPARE(View()->frame().pixelColor(p), kWhite);
    }

    void turnedFrameShowsItsStickers() {
        Main()->setSolvedCube();
        View()->xSpeedBar()->setValue(50);
        View()->ySpeedBar()->setValue(50);
        Tick(6);  // 30 degrees about x and y: faces 3, 4 and 5 towards the viewer
        QCOMPARE(View()->angleX(), 30.0L);
        // Solved cube: each face shows in its own colour, so the colours tell the faces seen.
        const QImage frame = View()->frame();
        QSet<QRgb> colours;
        // Every third pixel is enough, since the visible faces are large areas; the test asks only
        // which colours occur.
        for (int y = 0; y < 444; y += 3)
            for (int x = 0; x < 444; x += 3) colours.insert(frame.pixel(x, y));
        QVERIFY(colours.contains(Palette(3).rgb()));
        QVERIFY(colours.contains(Palette(4).rgb()));
        QVERIFY(colours.contains(Palette(5).rgb()));
        QVERIFY(!colours.contains(Palette(1).rgb()));
        QVERIFY(!colours.contains(Palette(2).rgb()));
    }

    // At 100 degrees about x and 10 about y only faces 4, 5 and 6 are seen; the marker
    // of corner 8 still belongs to faces 1, 2 and 3 and is drawn.
    void markerDrawnWhileItsFacesAreHidden() {
        Main()->setSolvedCube();
        // Reset first brings angles and speeds to 0, so both calls end at the same place: 20 ticks
        // of 5 degrees make 100, and 20 of 0.5 make 10.
        const auto frameAt100And10 = [] {
            QTest::mouseClick(View()->resetButton(), Qt::LeftButton);
            View()->xSpeedBar()->setValue(50);
            View()->ySpeedBar()->setValue(5);
            Tick(20);
            // A copy of its own stays as it is when later ticks draw the next frame.
            return View()->frame().copy();
        };
        const QImage withMarker = frameAt100And10();
        QCOMPARE(View()->angleX(), 100.0L);
        QCOMPARE(View()->angleY(), 10.0L);
        View()->showOriginBox()->setChecked(false);
        // The angles are the same as in the first picture, so the marker is the one thing that may
        // differ.
        const QImage without = frameAt100And10();
        QSet<QRgb> colours;
        // Every pixel is read here because the test has to show that colours are absent, and a
        // narrow strip could slip through a coarser grid.
        for (int y = 0; y < 444; ++y)
            for (int x = 0; x < 444; ++x) colours.insert(without.pixel(x, y));
        QVERIFY(colours.contains(Palette(4).rgb()));
        QVERIFY(colours.contains(Palette(5).rgb()));
        for (int face : {1, 2, 3}) QVERIFY(!colours.contains(Palette(face).rgb()));
        int markerPixels = 0;
        for (int y = 0; y < 444; ++y)
            for (int x = 0; x < 444; ++x)
                if (withMarker.pixel(x, y) != without.pixel(x, y)) {
                    // A difference in any other colour would mean that the box changes more than
                    // the marker.
                    QCOMPARE(withMarker.pixelColor(x, y), kBlack);
                    ++markerPixels;
                }
        // A lower bound instead of an exact count: it shows that lines were really drawn without
        // fixing how they are rasterised.
        QVERIFY(markerPixels > 40);
    }

    void tickArithmetic() {
        View()->xSpeedBar()->setValue(10);
        // A value of 10 is one degree per tick, so nine ticks give 9.
        Tick(9);
        QCOMPARE(View()->angleX(), 9.0L);
        QCOMPARE(View()->angleY(), 0.0L);

        QTest::mouseClick(View()->resetButton(), Qt::LeftButton);  // speeds 0, then angles 0 and one tick
        QCOMPARE(View()->angleX(), 0.0L);
        View()->xSpeedBar()->setValue(-50);
        // At -5 degrees per tick, 72 ticks make one full turn backwards; one more goes on to -365.
        Tick(72);
        QCOMPARE(View()->angleX(), -360.0L);
        Tick();
        QCOMPARE(View()->angleX(), -365.0L);  // no wrapping

        // The reset's own tick already turns by the speeds set.
        View()->xSpeedBar()->setValue(0);
        View()->ySpeedBar()->setValue(-7);
        View()->zSpeedBar()->setValue(3);
        // Called directly, this keeps the speeds set above; the button sets them to 0 first. The
        // angles start again at 0 and the one tick adds -0.7 and 0.3.
        View()->resetRotation();
        // The expected value is divided in long double like this because a double literal such as
        // -0.7 can differ from it in the last digits.
        QCOMPARE(View()->angleY(), static_cast<long double>(-7) / 10);
        QCOMPARE(View()->angleZ(), static_cast<long double>(3) / 10);
    }

    void sameAnglesGiveTheSamePicture() {
        Main()->setSolvedCube();
        View()->xSpeedBar()->setValue(10);
        View()->ySpeedBar()->setValue(20);
        // The steps are 1 and 2 degrees.
        Tick(9);  // 9 and 18 degrees
        const QImage slow = View()->frame().copy();
        QTest::mouseClick(View()->resetButton(), Qt::LeftButton);
        View()->xSpeedBar()->setValue(30);
        View()->ySpeedBar()->setValue(40);
        Tick(3);
        View()->xSpeedBar()->setValue(0);
        View()->ySpeedBar()->setValue(30);
        // The first three ticks gave 3 * 3 = 9 and 3 * 4 = 12 degrees; two more at 0 and 3 degrees
        // bring y to 18. Equal pictures show that a frame depends on the angles reached and not on
        // the way there.
        Tick(2);  // also 9 and 18 degrees, by other steps
        QCOMPARE(View()->angleX(), 9.0L);
        QCOMPARE(View()->angleY(), 18.0L);
        QCOMPARE(View()->frame(), slow);
    }

    void cubeChangesShowAtTheNextTick() {
        Main()->setSolvedCube();
        Tick();
        // With angles 0 this point lies in the top left square of face 3, between columns 122 and
        // 188 and rows 100 and 166.
        QCOMPARE(View()->frame().pixelColor(150, 130), Palette(3));
        Main()->clearCube();
        // The view takes the cube's colours when it draws, so a change needs a tick to show up.
        Tick();
        QCOMPARE(View()->frame().pixelColor(150, 130), Palette(0));
    }

    // The distance from the press point is divided by three and cut towards zero: y speed is minus
    // the horizontal part, x speed the vertical part, both limited to 50 either way. Down and left
    // moves by (-30, 148), which gives 10 and 49; far right would give -66 and is held at -50.
    void drag_data() {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<int>("yRot");
        QTest::addColumn<int>("xRot");
        QTest::newRow("up and right") << QPoint(200, 150) << QPoint(230, 120) << -10 << -10;
        QTest::newRow("within three pixels") << QPoint(200, 150) << QPoint(201, 152) << 0 << 0;
        QTest::newRow("far right clamps") << QPoint(200, 150) << QPoint(400, 150) << -50 << 0;
        QTest::newRow("down and left") << QPoint(200, 150) << QPoint(170, 298) << 10 << 49;
        // Four pixels give 4 / 3, cut to 1. Rounding down instead would turn the vertical -4 / 3
        // into -2, so this row fixes the direction of the cut.
        QTest::newRow("minus one third") << QPoint(200, 150) << QPoint(204, 146) << -1 << -1;
    }

    void drag() {
        QFETCH(QPoint, press);
        QFETCH(QPoint, move);
        QFETCH(int, yRot);
        QFETCH(int, xRot);
        View()->show();
        QVERIFY(QTest::qWaitForWindowExposed(View()));
        QTest::mousePress(View(), Qt::LeftButton, {}, press);
        // The button is not released here: the speeds must follow while the drag is still going
        // on, and a release would set them to 0.
        QTest::mouseMove(View(), move);
        QCOMPARE(View()->ySpeedBar()->value(), yRot);
        QCOMPARE(View()->xSpeedBar()->value(), xRot);
        // Dragging drives two axes; z is left to its own bar.
        QCOMPARE(View()->zSpeedBar()->value(), 0);
    }

    void releaseStopsEveryAxis() {
        View()->show();
        QVERIFY(QTest::qWaitForWindowExposed(View()));
        // The z speed does not come from the drag, yet the release has to stop it too.
        View()->zSpeedBar()->setValue(20);
        QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(View(), QPoint(230, 120));
        QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(230, 120));
        QCOMPARE(View()->xSpeedBar()->value(), 0);
        QCOMPARE(View()->ySpeedBar()->value(), 0);
        QCOMPARE(View()->zSpeedBar()->value(), 0);
        QVERIFY(!View()->dragging());
        // No drag any more: moving changes nothing.
        View()->xSpeedBar()->setValue(7);
        QTest::mouseMove(View(), QPoint(300, 300));
        QCOMPARE(View()->xSpeedBar()->value(), 7);
        QCOMPARE(View()->ySpeedBar()->value(), 0);
    }

    void releaseKeepsSpeedsWhenNotStopping() {
        View()->show();
        QVERIFY(QTest::qWaitForWindowExposed(View()));
        // The box is ticked at start, so the test has to clear it to get the other behaviour.
        View()->stopOnReleaseBox()->setChecked(false);
        View()->zSpeedBar()->setValue(20);
        QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(View(), QPoint(230, 120));
        QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(230, 120));
        QCOMPARE(View()->xSpeedBar()->value(), -10);
        QCOMPARE(View()->ySpeedBar()->value(), -10);
        // The drag leaves z alone and the release stops nothing, so the value set by hand
        // survives.
        QCOMPARE(View()->zSpeedBar()->value(), 20);
        // The speeds stay, but the drag itself is over: a move of 100 pixels to the left no longer
        // changes them.
        QTest::mouseMove(View(), QPoint(100, 100));
        QCOMPARE(View()->ySpeedBar()->value(), -10);
    }

    void otherButtonsDoNotDrag() {
        View()->show();
        QVERIFY(QTest::qWaitForWindowExposed(View()));
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mousePress(View(), button, {}, QPoint(200, 150));
            QTest::mouseMove(View(), QPoint(230, 120));
            QCOMPARE(View()->ySpeedBar()->value(), 0);
            QTest::mouseRelease(View(), button, {}, QPoint(230, 120));
        }
        // A right press and release in the middle of a left drag neither ends it nor stops the cube.
        QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(View(), QPoint(230, 120));
        // The left drag goes on after this release, as the next move shows.
        QTest::mouseRelease(View(), Qt::RightButton, {}, QPoint(230, 120));
        QCOMPARE(View()->ySpeedBar()->value(), -10);
        // Measured from the press at (200, 150) this is (60, 0), which gives -20 and 0. Counted
        // from the last position it would be (30, 30), so the check also fixes the reference
        // point.
        QTest::mouseMove(View(), QPoint(260, 150));
        QCOMPARE(View()->ySpeedBar()->value(), -20);
        QCOMPARE(View()->xSpeedBar()->value(), 0);
    }

    void pressOnThePanelIsNoDrag() {
        View()->show();
        QVERIFY(QTest::qWaitForWindowExposed(View()));
        // The position is relative to the panel, which starts at row 410, so this is (200, 415) in
        // the window.
        QTest::mousePress(View()->panel(), Qt::LeftButton, {}, QPoint(200, 5));
        QVERIFY(!View()->dragging());
        QTest::mouseMove(View(), QPoint(300, 100));
        QCOMPARE(View()->ySpeedBar()->value(), 0);
        QTest::mouseRelease(View()->panel(), Qt::LeftButton, {}, QPoint(200, 5));
    }

    // The label numbers start at 1; the test subtracts 1 to index its arrays.
    void labelClickStopsOneAxis_data() {
        QTest::addColumn<int>("label");
        QTest::newRow("X Rotate") << 1;
        QTest::newRow("Y Rotate") << 2;
        QTest::newRow("Z Rotate") << 3;
    }

    void labelClickStopsOneAxis() {
        QFETCH(int, label);
        View()->show();
        QScrollBar* bars[3]{View()->xSpeedBar(), View()->ySpeedBar(), View()->zSpeedBar()};
        QLabel* labels[3]{View()->xLabel(), View()->yLabel(), View()->zLabel()};
        for (QScrollBar* bar : bars) bar->setValue(20);
        // One tick at 20 turns every axis by 2 degrees, so the angles checked at the end differ
        // from 0 and a reset by mistake would show.
        Tick();
        QTest::mouseClick(labels[label - 1], Qt::LeftButton);
        // The clicked label's bar goes to 0 and the other two keep their 20.
        for (int k = 0; k < 3; ++k) QCOMPARE(bars[k]->value(), k == label - 1 ? 0 : 20);
        // The angles stay where they are.
        QCOMPARE(View()->angleX(), 2.0L);
        QCOMPARE(View()->angleY(), 2.0L);
        QCOMPARE(View()->angleZ(), 2.0L);
    }

    void resetWhilePaused() {
        Main()->setSolvedCube();
        ClickMenu3D();
        QTest::mouseClick(View()->playPauseButton(), Qt::LeftButton);
        QCOMPARE(View()->playPauseButton()->text(), QString("Weiter"));
        View()->xSpeedBar()->setValue(30);
        View()->zSpeedBar()->setValue(-20);
        // Ticks by hand work while paused: x reaches 12 and z -8 degrees, so Reset has something
        // to undo.
        Tick(4);
        QTest::mouseClick(View()->resetButton(), Qt::LeftButton);
        // Reset draws its one frame without starting the timer, so the pause and its caption
        // remain.
        QVERIFY(!View()->timer()->isActive());
        QCOMPARE(View()->playPauseButton()->text(), QString("Weiter"));
        QCOMPARE(View()->angleX(), 0.0L);
        QCOMPARE(View()->angleZ(), 0.0L);
        for (QScrollBar* bar : {View()->xSpeedBar(), View()->ySpeedBar(), View()->zSpeedBar()}) QCOMPARE(bar->value(), 0);
        // One frame at angles 0: face 3 as the square from (122, 100) to (322, 300).
        for (QPoint p : {QPoint(122, 100), QPoint(322, 100), QPoint(322, 300), QPoint(122, 300)})
            QCOMPARE(View()->frame().pixelColor(p), kBlack);
        // Inside the bottom right square, which spans columns 254 to 322 and rows 232 to 300; the
        // next point lies to the right of the cube.
        QCOMPARE(View()->frame().pixelColor(310, 290), Palette(3));
        QCOMPARE(View()->frame().pixelColor(330, 200), kWhite);
    }

    // Each row gives the way to a state, one event, and the four values expected after it. The
    // close box leaves the timer as it was, the menu stops or starts it, and Reset changes none of
    // the four.
    void stateTable_data() {
        QTest::addColumn<int>("setup");  // 0 start, 1 shown by the menu, 2 shown and paused
        QTest::addColumn<int>("event");  // 0 menu, 1 Button2, 2 close box, 3 Button1
        QTest::addColumn<bool>("timer");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("caption");
        QTest::newRow("menu without check mark") << 0 << 0 << true << true << true << "Play/ Pause";
        QTest::newRow("menu with check mark") << 1 << 0 << false << false << false << "Play/ Pause";
        QTest::newRow("Button2 while running") << 1 << 1 << false << true << true << "Weiter";
        // The start caption "Play/ Pause" does not come back: after the first pause the button
        // changes between "Weiter" and "Pause".
        QTest::newRow("Button2 while stopped") << 2 << 1 << true << true << true << "Pause";
        QTest::newRow("close box while running") << 1 << 2 << true << false << false << "Play/ Pause";
        QTest::newRow("close box while paused") << 2 << 2 << false << false << false << "Weiter";
        QTest::newRow("Reset while running") << 1 << 3 << true << true << true << "Play/ Pause";
        QTest::newRow("Reset while paused") << 2 << 3 << false << true << true << "Weiter";
    }

    void stateTable() {
        QFETCH(int, setup);
        QFETCH(int, event);
        QFETCH(bool, timer);
        QFETCH(bool, shown);
        QFETCH(bool, checked);
        QFETCH(QString, caption);
        // The rows assume this common start, so it is checked before anything is clicked.
        const ViewState start = StateNow();
        QCOMPARE(start.timerRunning, false);
        QCOMPARE(start.shown, false);
        QCOMPARE(start.checked, false);
        QCOMPARE(start.caption, QString("Play/ Pause"));
        // The setups build on each other: 2 shows the window here and then pauses it in the next
        // line.
        if (setup >= 1) ClickMenu3D();
        if (setup == 2) QTest::mouseClick(View()->playPauseButton(), Qt::LeftButton);
        switch (event) {
            case 0: ClickMenu3D(); break;
            case 1: QTest::mouseClick(View()->playPauseButton(), Qt::LeftButton); break;
            // close() returns true when the window accepted the close, which here means that it is
            // hidden.
            case 2: QVERIFY(View()->close()); break;
            case 3: QTest::mouseClick(View()->resetButton(), Qt::LeftButton); break;
        }
        const ViewState now = StateNow();
        QCOMPARE(now.timerRunning, timer);
        QCOMPARE(now.shown, shown);
        QCOMPARE(now.checked, checked);
        QCOMPARE(now.caption, caption);
    }

    void shortcutCtrlAShowsAndHides() {
        // The key goes to the main window both times, since that is where the menu entry belongs;
        // the second press finds the check mark set and hides the view.
        QTest::keyClick(Main(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(View()->isVisible());
        QVERIFY(View()->timer()->isActive());
        QTest::keyClick(Main(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!View()->isVisible());
        QVERIFY(!View()->timer()->isActive());
    }

    // The close box only hides: the cube turns on meanwhile; hiding by the menu stops it.
    void closedWindowGoesOnTurning() {
        // Without a speed the angle would stay 0 even with the timer running, and the waits below
        // would time out.
        View()->xSpeedBar()->setValue(10);
        ClickMenu3D();
        QTRY_VERIFY(View()->angleX() > 0);
        QVERIFY(View()->close());
        const long double atClose = View()->angleX();
        // One tick adds 1 degree, so passing atClose + 1 takes more than one tick after the close.
        QTRY_VERIFY(View()->angleX() > atClose + 1);
        // The close box has cleared the check mark, so this click shows the window again instead
        // of stopping it.
        ClickMenu3D();
        QVERIFY(View()->isVisible());
        QVERIFY(View()->timer()->isActive());

        ClickMenu3D();  // hidden by the menu: the timer stops
        const long double atHide = View()->angleX();
        // Many intervals of the 1 ms timer fit into this wait, so a timer still running would have
        // moved the angle.
        QTest::qWait(50);
        QCOMPARE(View()->angleX(), atHide);
        ClickMenu3D();
        QVERIFY(View()->timer()->isActive());
    }

    // There are two ways to hide a paused window, and both must lead to the same result when the
    // menu shows it again.
    void pausedThenMenuRunsWithCaptionWeiter_data() {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("close box, menu") << true;
        QTest::newRow("menu twice") << false;
    }

    void pausedThenMenuRunsWithCaptionWeiter() {
        QFETCH(bool, byCloseBox);
        ClickMenu3D();
        QTest::mouseClick(View()->playPauseButton(), Qt::LeftButton);
        if (byCloseBox)
            QVERIFY(View()->close());
        else
            ClickMenu3D();
        ClickMenu3D();
        QVERIFY(View()->isVisible());
        QVERIFY(View()->timer()->isActive());
        // The menu starts the timer without touching the caption, so the text from the pause
        // remains although the cube is turning.
        QCOMPARE(View()->playPauseButton()->text(), QString("Weiter"));
    }

    void twoClicksOnButton2RunAgain() {
        View()->xSpeedBar()->setValue(10);
        ClickMenu3D();
        QTest::mouseClick(View()->playPauseButton(), Qt::LeftButton);
        QCOMPARE(View()->playPauseButton()->text(), QString("Weiter"));
        // Read after the pause, so it serves both checks: it must hold during the wait and be
        // passed after the second click.
        const long double paused = View()->angleX();
        QTest::qWait(30);
        QCOMPARE(View()->angleX(), paused);
        QTest::mouseClick(View()->playPauseButton(), Qt::LeftButton);
        QCOMPARE(View()->playPauseButton()->text(), QString("Pause"));
        QTRY_VERIFY(View()->angleX() > paused);
    }

    // An uncovered window shows the last frame, not the white background.
    void windowShowsTheLastFrameWhenRepainted() {
        Main()->setSolvedCube();
        ClickMenu3D();
        QVERIFY(QTest::qWaitForWindowExposed(View()));
        QTest::mouseClick(View()->playPauseButton(), Qt::LeftButton);  // paused
        // Reset draws one frame at angles 0; as the timer is stopped, no later tick can replace it
        // before the window is read.
        QTest::mouseClick(View()->resetButton(), Qt::LeftButton);
        // repaint() paints at once and without a tick, so what appears must come from the stored
        // frame.
        View()->repaint();
        QCOMPARE(PixelOf(View(), QPoint(200, 200)), Palette(3));
        // Column 122 is the left edge of the face, so the black lines have to be there as well as
        // the sticker colour.
        QCOMPARE(PixelOf(View(), QPoint(122, 150)), kBlack);
    }

    void mainWindowCloseStopsTheTimerAndReleasesThePictures() {
        ClickMenu3D();
        QVERIFY(View()->timer()->isActive());
        // The main window is closed but the objects live on until cleanup, so the view can still
        // be asked for its state.
        Main()->close();
        QVERIFY(!View()->timer()->isActive());
        QVERIFY(View()->frame().isNull());
        QVERIFY(View()->background().isNull());
        // A tick that still came (Reset on a stray window) must not draw.
        const long double angle = View()->angleX();
        // A speed other than 0 is needed here: at 0 the angle would stay the same even if the tick
        // did its work.
        View()->xSpeedBar()->setValue(10);
        View()->tick();
        QCOMPARE(View()->angleX(), angle);
        // Lets the event loop run while the view still exists, so events left over from the close
        // are delivered within this test.
        QTest::qWait(20);
    }

private:
    // Reset by cleanup once the timer has been stopped; the next row gets a new set.
    std::unique_ptr<AppWindows> windows;
};

QTEST_MAIN(TestView3D)
#include "tst_view3d.moc"
