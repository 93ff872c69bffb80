// The generated arrow cursor files, read by the same loading the program does at start-up.
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/cursors.h"

namespace {

QString GeneratedFolder() { return qEnvironmentVariable("VARDEL_BINARY_DIR"); }
QString GeneratedFile(const QString& name) { return GeneratedFolder() + "/cursors/" + name + "_gn.cur"; }

QImage Picture(const QCursor& c) { return c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32); }

bool Opaque(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)) > 0; }

// The generator's hot spot: the pixel at the arrow's middle.
constexpr QPoint kGeneratedHotSpot{16, 16};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestCursors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void generatedArrowLoads_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<QPoint>("points");  // where the arrow head lies: (-1, 0) left ... (0, 1) down
        QTest::newRow("left") << "left" << 1 << QPoint(-1, 0);
        QTest::newRow("right") << "right" << 2 << QPoint(1, 0);
        QTest::newRow("up") << "up" << 3 << QPoint(0, -1);
        QTest::newRow("down") << "down" << 4 << QPoint(0, 1);
        QTest::newRow("turning left") << "tl" << 5 << QPoint();
        QTest::newRow("turning right") << "tr" << 6 << QPoint();
    }
    void generatedArrowLoads() {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(QPoint, points);
        cursors.loadArrowCursors(GeneratedFolder());
        const QCursor cursor = cursors.cursor(number);
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.hotSpot(), kGeneratedHotSpot);
        const QImage img = Picture(cursor);
        QCOMPARE(img.size(), QSize(32, 32));

        // The number holds this very file, decoded here on its own.
        QImageReader reader(GeneratedFile(name));
        QVERIFY(reader.canRead());
        QCOMPARE(img, reader.read().convertToFormat(QImage::Format_ARGB32));

        // Green inside, a dark rim, see-through around it.
        int green = 0, dark = 0, clear = 0;
        QRect box;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = img.pixel(x, y);
                if (qAlpha(p) == 0) {
                    ++clear;
                    continue;
                }
                box |= QRect(x, y, 1, 1);
                if (qGreen(p) > 150 && qRed(p) < 100 && qBlue(p) < 100) ++green;
                if (qRed(p) + qGreen(p) + qBlue(p) < 120) ++dark;
            }
        QVERIFY2(green > 120, qPrintable(QString::number(green)));
        QVERIFY2(dark > 60, qPrintable(QString::number(dark)));
        QVERIFY2(clear > 300, qPrintable(QString::number(clear)));
        // The hot spot sits in the middle of the drawn arrow.
        QVERIFY(qAbs(box.center().x() + 0.5 - kGeneratedHotSpot.x()) <= 1.5);
        QVERIFY(qAbs(box.center().y() + 0.5 - kGeneratedHotSpot.y()) <= 1.5);

        if (points.isNull()) return;
        // A straight arrow: the half it points into holds its head, so more of its pixels.
        QVERIFY(Opaque(img, kGeneratedHotSpot.x(), kGeneratedHotSpot.y()));
        // The middle line runs between pixels 15 and 16.
        const int sense = points.x() + points.y();
        int ahead = 0, behind = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                if (!Opaque(img, x, y)) continue;
                const int side = (points.x() != 0 ? x : y) >= 16 ? 1 : -1;
                (side == sense ? ahead : behind) += 1;
            }
        QVERIFY2(ahead > behind + 40, qPrintable(QStringLiteral("%1 ahead, %2 behind").arg(ahead).arg(behind)));
    }

    // The two turning arrows are mirror pictures of each other.
    void turningArrowsAreMirrored() {
        cursors.loadArrowCursors(GeneratedFolder());
        QCOMPARE(Picture(cursors.cursor(5)), Picture(cursors.cursor(6)).mirrored(true, false));
        QVERIFY(Picture(cursors.cursor(5)) != Picture(cursors.cursor(6)));
    }

    // The hot spot comes from the file's directory entry.
    void hotSpotIsReadFromTheFile() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("cursors"));
        QByteArray bytes = ReadFile(GeneratedFile("up"));
        QVERIFY(bytes.size() > 22);
        bytes[10] = 5, bytes[11] = 0, bytes[12] = 27, bytes[13] = 0;
        WriteFile(dir.path() + "/cursors/up_gn.cur", bytes);
        cursors.loadArrowCursors(dir.path());
        QCOMPARE(cursors.cursor(3).shape(), Qt::BitmapCursor);
        QCOMPARE(cursors.cursor(3).hotSpot(), QPoint(5, 27));
        for (const int n : {1, 2, 4, 5, 6}) QCOMPARE(cursors.cursor(n).shape(), Qt::ArrowCursor);
    }

    // A file that cannot be read is silent and leaves the standard arrow under its number,
    // also where a cursor had been registered before; its neighbours load as usual.
    void unreadableFileLeavesTheStandardArrow_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = ReadFile(GeneratedFile("left"));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("not a cursor\n");
        QTest::newRow("directory without picture") << good.left(22);
        QTest::newRow("picture header only") << good.left(22 + 40);
        QByteArray icon = good;
        icon[0] = 1;  // reserved word must be 0
        QTest::newRow("bad directory") << icon;
    }
    void unreadableFileLeavesTheStandardArrow() {
        QFETCH(QByteArray, bytes);
        cursors.loadArrowCursors(GeneratedFolder());
        QCOMPARE(cursors.cursor(1).shape(), Qt::BitmapCursor);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("cursors"));
        WriteFile(dir.path() + "/cursors/left_gn.cur", bytes);
        QVERIFY(QFile::copy(GeneratedFile("right"), dir.path() + "/cursors/right_gn.cur"));
        cursors.loadArrowCursors(dir.path());
        QCOMPARE(cursors.cursor(1).shape(), Qt::ArrowCursor);
        QCOMPARE(cursors.cursor(2).shape(), Qt::BitmapCursor);
    }

    void missingFilesGiveTheStandardArrow() {
        QTemporaryDir dir;
        cursors.loadArrowCursors(dir.path());
        for (int n = 1; n <= 6; ++n) QCOMPARE(cursors.cursor(n).shape(), Qt::ArrowCursor);
        // numbers nobody loads
        QCOMPARE(cursors.cursor(0).shape(), Qt::ArrowCursor);
        QCOMPARE(cursors.cursor(7).shape(), Qt::ArrowCursor);
    }

private:
    // One registry for the whole run, as the main window keeps one for its life.
    CursorRegistry cursors;
};

QTEST_MAIN(TestCursors)
#include "tst_cursors.moc"
