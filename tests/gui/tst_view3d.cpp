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

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

void Tick(int times = 1) {
    for (int k = 0; k < times; ++k) Form1->Timer1Timer();
}

void ClickMenu3D() { Form1->N3DAnsicht1->trigger(); }

// What the state table looks at.
struct ViewState {
    bool timerRunning, shown, checked;
    QString caption;
};
ViewState StateNow() {
    return {Form1->Timer1->isActive(), Form5->isVisible(), Form1->N3DAnsicht1->isChecked(), Form5->Button2->text()};
}

}  // namespace

class TestView3D : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void init() {
        QVERIFY((windows = StartedWindows()));
    }

    void cleanup() {
        if (Form1) Form1->Timer1->stop();
        windows.reset();
    }

    void windowLayout() {
        QCOMPARE(Form5->windowTitle(), QString("3D Ansicht"));
        QCOMPARE(Form5->size(), QSize(436, 482));
        QCOMPARE(Form5->pos(), QPoint(444, 201));
        QVERIFY(Form5->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(Form5->Panel1->geometry(), QRect(0, 410, 436, 72));
        QCOMPARE(Form5->Label1->geometry(), QRect(29, 3, 45, 13));
        QCOMPARE(Form5->Label2->geometry(), QRect(162, 3, 45, 13));
        QCOMPARE(Form5->Label3->geometry(), QRect(291, 5, 45, 13));
        QCOMPARE(Form5->XRot->geometry(), QRect(23, 20, 121, 13));
        QCOMPARE(Form5->YRot->geometry(), QRect(156, 20, 121, 13));
        QCOMPARE(Form5->ZRot->geometry(), QRect(285, 21, 121, 13));
        QCOMPARE(Form5->Button1->geometry(), QRect(288, 39, 49, 25));
        QCOMPARE(Form5->Button2->geometry(), QRect(344, 39, 65, 25));
        QCOMPARE(Form5->CheckBox1->geometry(), QRect(24, 40, 105, 17));
        QCOMPARE(Form5->CheckBox2->geometry(), QRect(136, 40, 129, 17));
        const QString hint = QString::fromUtf8("Hier klicken um den Regler zurück zusetzten");
        for (QLabel* label : {Form5->Label1, Form5->Label2, Form5->Label3}) QCOMPARE(label->toolTip(), hint);
        QCOMPARE(Form5->Label1->text(), QString("X Rotate:"));
        QCOMPARE(Form5->Label3->text(), QString("Z Rotate:"));
        for (QScrollBar* bar : {Form5->XRot, Form5->YRot, Form5->ZRot}) {
            QCOMPARE(bar->orientation(), Qt::Horizontal);
            QCOMPARE(bar->minimum(), -50);
            QCOMPARE(bar->maximum(), 50);
            QCOMPARE(bar->value(), 0);
        }
        QCOMPARE(Form5->Button1->text(), QString("Reset"));
        QCOMPARE(Form5->Button2->text(), QString("Play/ Pause"));
        QCOMPARE(Form5->CheckBox1->text(), QString("Ursprung Zeigen"));
        QCOMPARE(Form5->CheckBox2->text(), QString("stoppen on mouse up"));
        QVERIFY(Form5->CheckBox1->isChecked());
        QVERIFY(Form5->CheckBox2->isChecked());
        QCOMPARE(Form5->CheckBox2->toolTip(),
                 QString::fromUtf8("hält den Würfel an, wenn die mittlere Maustaste nach den drehen los gelassen wird"));
        QCOMPARE(Form1->Timer1->interval(), 1);
        QCOMPARE(Form1->Timer1->timerType(), Qt::PreciseTimer);
    }

    void backgroundIsWhiteWithBlackFrame() {
        QCOMPARE(BackgroundBitmap.size(), QSize(444, 444));
        QCOMPARE(FrameBitmap.size(), QSize(444, 444));
        for (QPoint p : {QPoint(0, 0), QPoint(443, 0), QPoint(0, 443), QPoint(443, 443), QPoint(200, 0), QPoint(0, 200),
                         QPoint(443, 200), QPoint(200, 443)})
            QCOMPARE(BackgroundBitmap.pixelColor(p), kBlack);
        for (QPoint p : {QPoint(1, 1), QPoint(442, 442), QPoint(222, 200)}) QCOMPARE(BackgroundBitmap.pixelColor(p), kWhite);
    }

    // At angles 0 only face 3 shows: nine squares cut at 122, 188, 254, 322 and 100, 166, 232, 300.
    void frameAtAnglesZero() {
        Form1->SetStandardCube();
        QTest::mouseClick(Form5->Button1, Qt::LeftButton);
        const int xs[4]{122, 188, 254, 322};
        const int ys[4]{100, 166, 232, 300};
        const QImage shown = Form5->grab().toImage();
        for (const QImage& picture : {FrameBitmap, shown}) {
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // Every pixel strictly between the lines carries the sticker colour.
                    for (int x = xs[i] + 1; x < xs[i + 1]; x += 5)
                        for (int y = ys[j] + 1; y < ys[j + 1]; y += 5)
                            QCOMPARE(picture.pixelColor(x, y), Palette(3));
                    QCOMPARE(picture.pixelColor(xs[i + 1] - 1, ys[j + 1] - 1), Palette(3));
                }
            for (int k = 0; k < 4; ++k)
                for (int t = 100; t <= 300; t += 7) {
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
        QTest::mouseClick(Form5->Button1, Qt::LeftButton);
        for (int x = 72; x <= 122; ++x) QCOMPARE(FrameBitmap.pixelColor(x, 350), kBlack);
        for (int y = 300; y <= 350; ++y) QCOMPARE(FrameBitmap.pixelColor(72, y), kBlack);
        QCOMPARE(FrameBitmap.pixelColor(73, 349), kWhite);
        QCOMPARE(FrameBitmap.pixelColor(71, 350), kWhite);
        QCOMPARE(FrameBitmap.pixelColor(72, 351), kWhite);
        QCOMPARE(FrameBitmap.pixelColor(123, 350), kWhite);

        Form5->CheckBox1->setChecked(false);
        Tick();
        for (QPoint p : {QPoint(100, 350), QPoint(72, 320), QPoint(72, 350)}) QCOMPARE(FrameBitmap.pixelColor(p), kWhite);
    }

    void turnedFrameShowsItsStickers() {
        Form1->SetStandardCube();
        Form5->XRot->setValue(50);
        Form5->YRot->setValue(50);
        Tick(6);  // 30 degrees about x and y: faces 3, 4 and 5 towards the viewer
        QCOMPARE(AngleX, 30.0L);
        // Solved cube: each face shows in its own colour, so the colours tell the faces seen.
        const QImage frame = FrameBitmap;
        QSet<QRgb> colours;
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
        Form1->SetStandardCube();
        const auto frameAt100And10 = [] {
            QTest::mouseClick(Form5->Button1, Qt::LeftButton);
            Form5->XRot->setValue(50);
            Form5->YRot->setValue(5);
            Tick(20);
            return FrameBitmap.copy();
        };
        const QImage withMarker = frameAt100And10();
        QCOMPARE(AngleX, 100.0L);
        QCOMPARE(AngleY, 10.0L);
        Form5->CheckBox1->setChecked(false);
        const QImage without = frameAt100And10();
        QSet<QRgb> colours;
        for (int y = 0; y < 444; ++y)
            for (int x = 0; x < 444; ++x) colours.insert(without.pixel(x, y));
        QVERIFY(colours.contains(Palette(4).rgb()));
        QVERIFY(colours.contains(Palette(5).rgb()));
        for (int face : {1, 2, 3}) QVERIFY(!colours.contains(Palette(face).rgb()));
        int markerPixels = 0;
        for (int y = 0; y < 444; ++y)
            for (int x = 0; x < 444; ++x)
                if (withMarker.pixel(x, y) != without.pixel(x, y)) {
                    QCOMPARE(withMarker.pixelColor(x, y), kBlack);
                    ++markerPixels;
                }
        QVERIFY(markerPixels > 40);
    }

    void tickArithmetic() {
        Form5->XRot->setValue(10);
        Tick(9);
        QCOMPARE(AngleX, 9.0L);
        QCOMPARE(AngleY, 0.0L);

        QTest::mouseClick(Form5->Button1, Qt::LeftButton);  // speeds 0, then angles 0 and one tick
        QCOMPARE(AngleX, 0.0L);
        Form5->XRot->setValue(-50);
        Tick(72);
        QCOMPARE(AngleX, -360.0L);
        Tick();
        QCOMPARE(AngleX, -365.0L);  // no wrapping

        // The reset's own tick already turns by the speeds set.
        Form5->XRot->setValue(0);
        Form5->YRot->setValue(-7);
        Form5->ZRot->setValue(3);
        ResetRotation();
        QCOMPARE(AngleY, static_cast<long double>(-7) / 10);
        QCOMPARE(AngleZ, static_cast<long double>(3) / 10);
    }

    void sameAnglesGiveTheSamePicture() {
        Form1->SetStandardCube();
        Form5->XRot->setValue(10);
        Form5->YRot->setValue(20);
        Tick(9);  // 9 and 18 degrees
        const QImage slow = FrameBitmap.copy();
        QTest::mouseClick(Form5->Button1, Qt::LeftButton);
        Form5->XRot->setValue(30);
        Form5->YRot->setValue(40);
        Tick(3);
        Form5->XRot->setValue(0);
        Form5->YRot->setValue(30);
        Tick(2);  // also 9 and 18 degrees, by other steps
        QCOMPARE(AngleX, 9.0L);
        QCOMPARE(AngleY, 18.0L);
        QCOMPARE(FrameBitmap, slow);
    }

    void cubeChangesShowAtTheNextTick() {
        Form1->SetStandardCube();
        Tick();
        QCOMPARE(FrameBitmap.pixelColor(150, 130), Palette(3));
        Form1->ClearCube();
        Tick();
        QCOMPARE(FrameBitmap.pixelColor(150, 130), Palette(0));
    }

    void drag_data() {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<int>("yRot");
        QTest::addColumn<int>("xRot");
        QTest::newRow("up and right") << QPoint(200, 150) << QPoint(230, 120) << -10 << -10;
        QTest::newRow("within three pixels") << QPoint(200, 150) << QPoint(201, 152) << 0 << 0;
        QTest::newRow("far right clamps") << QPoint(200, 150) << QPoint(400, 150) << -50 << 0;
        QTest::newRow("down and left") << QPoint(200, 150) << QPoint(170, 298) << 10 << 49;
        QTest::newRow("minus one third") << QPoint(200, 150) << QPoint(204, 146) << -1 << -1;
    }

    void drag() {
        QFETCH(QPoint, press);
        QFETCH(QPoint, move);
        QFETCH(int, yRot);
        QFETCH(int, xRot);
        Form5->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form5));
        QTest::mousePress(Form5, Qt::LeftButton, {}, press);
        QTest::mouseMove(Form5, move);
        QCOMPARE(Form5->YRot->value(), yRot);
        QCOMPARE(Form5->XRot->value(), xRot);
        QCOMPARE(Form5->ZRot->value(), 0);
    }

    void releaseStopsEveryAxis() {
        Form5->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form5));
        Form5->ZRot->setValue(20);
        QTest::mousePress(Form5, Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(Form5, QPoint(230, 120));
        QTest::mouseRelease(Form5, Qt::LeftButton, {}, QPoint(230, 120));
        QCOMPARE(Form5->XRot->value(), 0);
        QCOMPARE(Form5->YRot->value(), 0);
        QCOMPARE(Form5->ZRot->value(), 0);
        QCOMPARE(DragStartX, -1);
        // No drag any more: moving changes nothing.
        Form5->XRot->setValue(7);
        QTest::mouseMove(Form5, QPoint(300, 300));
        QCOMPARE(Form5->XRot->value(), 7);
        QCOMPARE(Form5->YRot->value(), 0);
    }

    void releaseKeepsSpeedsWhenNotStopping() {
        Form5->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form5));
        Form5->CheckBox2->setChecked(false);
        Form5->ZRot->setValue(20);
        QTest::mousePress(Form5, Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(Form5, QPoint(230, 120));
        QTest::mouseRelease(Form5, Qt::LeftButton, {}, QPoint(230, 120));
        QCOMPARE(Form5->XRot->value(), -10);
        QCOMPARE(Form5->YRot->value(), -10);
        QCOMPARE(Form5->ZRot->value(), 20);
        QTest::mouseMove(Form5, QPoint(100, 100));
        QCOMPARE(Form5->YRot->value(), -10);
    }

    void otherButtonsDoNotDrag() {
        Form5->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form5));
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mousePress(Form5, button, {}, QPoint(200, 150));
            QTest::mouseMove(Form5, QPoint(230, 120));
            QCOMPARE(Form5->YRot->value(), 0);
            QTest::mouseRelease(Form5, button, {}, QPoint(230, 120));
        }
        // A right press and release in the middle of a left drag neither ends it nor stops the cube.
        QTest::mousePress(Form5, Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(Form5, QPoint(230, 120));
        QTest::mouseRelease(Form5, Qt::RightButton, {}, QPoint(230, 120));
        QCOMPARE(Form5->YRot->value(), -10);
        QTest::mouseMove(Form5, QPoint(260, 150));
        QCOMPARE(Form5->YRot->value(), -20);
        QCOMPARE(Form5->XRot->value(), 0);
    }

    void pressOnThePanelIsNoDrag() {
        Form5->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form5));
        QTest::mousePress(Form5->Panel1, Qt::LeftButton, {}, QPoint(200, 5));
        QCOMPARE(DragStartX, -1);
        QTest::mouseMove(Form5, QPoint(300, 100));
        QCOMPARE(Form5->YRot->value(), 0);
        QTest::mouseRelease(Form5->Panel1, Qt::LeftButton, {}, QPoint(200, 5));
    }

    void labelClickStopsOneAxis_data() {
        QTest::addColumn<int>("label");
        QTest::newRow("X Rotate") << 1;
        QTest::newRow("Y Rotate") << 2;
        QTest::newRow("Z Rotate") << 3;
    }

    void labelClickStopsOneAxis() {
        QFETCH(int, label);
        Form5->show();
        QScrollBar* bars[3]{Form5->XRot, Form5->YRot, Form5->ZRot};
        QLabel* labels[3]{Form5->Label1, Form5->Label2, Form5->Label3};
        for (QScrollBar* bar : bars) bar->setValue(20);
        Tick();
        QTest::mouseClick(labels[label - 1], Qt::LeftButton);
        for (int k = 0; k < 3; ++k) QCOMPARE(bars[k]->value(), k == label - 1 ? 0 : 20);
        // The angles stay where they are.
        QCOMPARE(AngleX, 2.0L);
        QCOMPARE(AngleY, 2.0L);
        QCOMPARE(AngleZ, 2.0L);
    }

    void resetWhilePaused() {
        Form1->SetStandardCube();
        ClickMenu3D();
        QTest::mouseClick(Form5->Button2, Qt::LeftButton);
        QCOMPARE(Form5->Button2->text(), QString("Weiter"));
        Form5->XRot->setValue(30);
        Form5->ZRot->setValue(-20);
        Tick(4);
        QTest::mouseClick(Form5->Button1, Qt::LeftButton);
        QVERIFY(!Form1->Timer1->isActive());
        QCOMPARE(Form5->Button2->text(), QString("Weiter"));
        QCOMPARE(AngleX, 0.0L);
        QCOMPARE(AngleZ, 0.0L);
        for (QScrollBar* bar : {Form5->XRot, Form5->YRot, Form5->ZRot}) QCOMPARE(bar->value(), 0);
        // One frame at angles 0: face 3 as the square from (122, 100) to (322, 300).
        for (QPoint p : {QPoint(122, 100), QPoint(322, 100), QPoint(322, 300), QPoint(122, 300)})
            QCOMPARE(FrameBitmap.pixelColor(p), kBlack);
        QCOMPARE(FrameBitmap.pixelColor(310, 290), Palette(3));
        QCOMPARE(FrameBitmap.pixelColor(330, 200), kWhite);
    }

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
        const ViewState start = StateNow();
        QCOMPARE(start.timerRunning, false);
        QCOMPARE(start.shown, false);
        QCOMPARE(start.checked, false);
        QCOMPARE(start.caption, QString("Play/ Pause"));
        if (setup >= 1) ClickMenu3D();
        if (setup == 2) QTest::mouseClick(Form5->Button2, Qt::LeftButton);
        switch (event) {
            case 0: ClickMenu3D(); break;
            case 1: QTest::mouseClick(Form5->Button2, Qt::LeftButton); break;
            case 2: QVERIFY(Form5->close()); break;
            case 3: QTest::mouseClick(Form5->Button1, Qt::LeftButton); break;
        }
        const ViewState now = StateNow();
        QCOMPARE(now.timerRunning, timer);
        QCOMPARE(now.shown, shown);
        QCOMPARE(now.checked, checked);
        QCOMPARE(now.caption, caption);
    }

    void shortcutCtrlAShowsAndHides() {
        QTest::keyClick(Form1, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(Form5->isVisible());
        QVERIFY(Form1->Timer1->isActive());
        QTest::keyClick(Form1, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!Form5->isVisible());
        QVERIFY(!Form1->Timer1->isActive());
    }

    // The close box only hides: the cube turns on meanwhile; hiding by the menu stops it.
    void closedWindowGoesOnTurning() {
        Form5->XRot->setValue(10);
        ClickMenu3D();
        QTRY_VERIFY(AngleX > 0);
        QVERIFY(Form5->close());
        const long double atClose = AngleX;
        QTRY_VERIFY(AngleX > atClose + 1);
        ClickMenu3D();
        QVERIFY(Form5->isVisible());
        QVERIFY(Form1->Timer1->isActive());

        ClickMenu3D();  // hidden by the menu: the timer stops
        const long double atHide = AngleX;
        QTest::qWait(50);
        QCOMPARE(AngleX, atHide);
        ClickMenu3D();
        QVERIFY(Form1->Timer1->isActive());
    }

    void pausedThenMenuRunsWithCaptionWeiter_data() {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("close box, menu") << true;
        QTest::newRow("menu twice") << false;
    }

    void pausedThenMenuRunsWithCaptionWeiter() {
        QFETCH(bool, byCloseBox);
        ClickMenu3D();
        QTest::mouseClick(Form5->Button2, Qt::LeftButton);
        if (byCloseBox)
            QVERIFY(Form5->close());
        else
            ClickMenu3D();
        ClickMenu3D();
        QVERIFY(Form5->isVisible());
        QVERIFY(Form1->Timer1->isActive());
        QCOMPARE(Form5->Button2->text(), QString("Weiter"));
    }

    void twoClicksOnButton2RunAgain() {
        Form5->XRot->setValue(10);
        ClickMenu3D();
        QTest::mouseClick(Form5->Button2, Qt::LeftButton);
        QCOMPARE(Form5->Button2->text(), QString("Weiter"));
        const long double paused = AngleX;
        QTest::qWait(30);
        QCOMPARE(AngleX, paused);
        QTest::mouseClick(Form5->Button2, Qt::LeftButton);
        QCOMPARE(Form5->Button2->text(), QString("Pause"));
        QTRY_VERIFY(AngleX > paused);
    }

    // An uncovered window shows the last frame, not the white background.
    void windowShowsTheLastFrameWhenRepainted() {
        Form1->SetStandardCube();
        ClickMenu3D();
        QVERIFY(QTest::qWaitForWindowExposed(Form5));
        QTest::mouseClick(Form5->Button2, Qt::LeftButton);  // paused
        QTest::mouseClick(Form5->Button1, Qt::LeftButton);
        Form5->repaint();
        QCOMPARE(PixelOf(Form5, QPoint(200, 200)), Palette(3));
        QCOMPARE(PixelOf(Form5, QPoint(122, 150)), kBlack);
    }

    void mainWindowCloseStopsTheTimerAndReleasesThePictures() {
        ClickMenu3D();
        QVERIFY(Form1->Timer1->isActive());
        Form1->close();
        QVERIFY(!Form1->Timer1->isActive());
        QVERIFY(FrameBitmap.isNull());
        QVERIFY(BackgroundBitmap.isNull());
        // A tick that still came (Reset on a stray window) must not draw.
        const long double angle = AngleX;
        Form5->XRot->setValue(10);
        Form1->Timer1Timer();
        QCOMPARE(AngleX, angle);
        QTest::qWait(20);
    }

private:
    std::unique_ptr<AppWindows> windows;
};

QTEST_MAIN(TestView3D)
#include "tst_view3d.moc"
