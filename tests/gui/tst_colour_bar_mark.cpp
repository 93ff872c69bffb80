// The colour bar marks the chosen colour whether or not it has the focus.
#include <QtTest>

#include "gui/support/gui_support.h"
#include "ui/draw_grid.h"
#include "windows/main_window.h"

namespace {

// Edge of a cell in pixels. The helpers below read up to index kCell - 1, so the image they get
// must be at least this large.
constexpr int kCell = 30;

// The colour bar's pixels of cell (x, y), its 30 x 30 area.
QImage CellPixels(DrawGrid* bar, int x, int y) {
    // Dropping to RGB32 leaves no alpha, so pixels compare exactly with opaque colours.
    return bar->grab().toImage().copy(bar->cellRect(x, y)).convertToFormat(QImage::Format_RGB32);
}

// The mark is a black outer ring with a white ring inside it. Black is checked on all four sides,
// white along the top and left, from 1 to 28, since the corners at 0 and 29 belong to the black
// ring.
bool Marked(const QImage& cell) {
    for (int i = 0; i < kCell; ++i) {
        if (cell.pixelColor(i, 0) != Qt::black || cell.pixelColor(0, i) != Qt::black) return false;
        if (cell.pixelColor(i, kCell - 1) != Qt::black || cell.pixelColor(kCell - 1, i) != Qt::black) return false;
    }
    for (int i = 1; i < kCell - 1; ++i)
        if (cell.pixelColor(i, 1) != Qt::white || cell.pixelColor(1, i) != Qt::white) return false;
    return true;
}

// Every pixel inside the two-pixel rim shows the cell's colour.
bool InsideIs(const QImage& cell, const QColor& colour) {
    // Runs from 2 to 27, leaving out both rings of the mark.
    for (int y = 2; y < kCell - 2; ++y)
        for (int x = 2; x < kCell - 2; ++x)
            if (cell.pixelColor(x, y) != colour) return false;
    return true;
}

}  // namespace

class TestColourBarMark : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every data row, so each starts with fresh windows, and a null result stops the
    // row here.
    void init() { QVERIFY((windows = StartedWindows())); }
    // Without this the next init() would build new windows while the old ones still exist, as the
    // assignment frees them only afterwards.
    void cleanup() { windows.reset(); }

    void chosenCellIsFramed_data() {
        QTest::addColumn<QPoint>("chosen");
        QTest::addColumn<bool>("focused");
        for (const QPoint cell : {QPoint(0, 0), QPoint(2, 0), QPoint(1, 1), QPoint(2, 1)}) {
            const QString name = QString("cell %1,%2").arg(cell.x()).arg(cell.y());
            QTest::newRow(qPrintable(name + " without focus")) << cell << false;
            QTest::newRow(qPrintable(name + " with focus")) << cell << true;
        }
    }
    void chosenCellIsFramed() {
        QFETCH(QPoint, chosen);
        QFETCH(bool, focused);
        DrawGrid* bar = Main()->colourBar();
        // Taken before the click, so that a frame which makes the bar grow is noticed at the end.
        const QSize size = bar->size();
        QTest::mouseClick(bar, Qt::LeftButton, {}, CellCentre(bar, chosen.x(), chosen.y()));
        // Focus is placed after the click, so whatever the click did to it does not decide the
        // case.
        if (focused)
            bar->setFocus();
        else
            Main()->faceGrid(3)->setFocus();
        // Colours count from 1 along the rows: cell (2, 1) is 3 * 1 + 2 + 1 = 6.
        QCOMPARE(Main()->selectedColour(), 3 * chosen.y() + chosen.x() + 1);
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y) {
                const QImage cell = CellPixels(bar, x, y);
                const bool isChosen = QPoint(x, y) == chosen;
                // Compared both ways: the chosen cell must have the mark and the other five must
                // not.
                QVERIFY2(Marked(cell) == isChosen, qPrintable(QString("cell %1,%2").arg(x).arg(y)));
                if (!focused || !isChosen) QVERIFY(InsideIs(cell, Palette(3 * y + x + 1)));
            }
        QCOMPARE(bar->size(), size);
    }

    // The face grids show no such mark.
    void faceGridsUnmarked() {
        Main()->faceGrid(3)->setFocus();
        const QImage cell = Main()->faceGrid(3)->grab().toImage().copy(Main()->faceGrid(3)->cellRect(0, 0));
        QVERIFY(!Marked(cell.convertToFormat(QImage::Format_RGB32)));
    }

private:
    std::unique_ptr<AppWindows> windows;
};

QTEST_MAIN(TestColourBarMark)
#include "tst_colour_bar_mark.moc"
