// The Windows fonts' stand-ins: one installed family each, drawn exactly as
// Qt draws the whole list of candidates.
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QtTest>

#include "ui/fonts.h"

namespace {

// Text of the main window's tips, with the umlauts and the sharp s.
const QString kSample = QString::fromUtf8("Bedienungs - Tipps: Änderungen [Str]-Taste größer 0123");

// Paints the sample at a fixed place on a fixed canvas, so two fonts can be compared with a plain
// image ==. Text that runs past the rectangle is cut off alike in both pictures.
QImage Drawn(const QFont& font) {
    QImage image(420, 40, QImage::Format_RGB32);
    // A new QImage starts with uninitialised pixels; without the fill, equal fonts could still
    // give unequal images.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(2, 2, 416, 36), Qt::AlignLeft | Qt::AlignTop, kSample);
    return image;
}

}  // namespace

class TestFonts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void standInsAreDrawnAsTheListWouldBe_data() {
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("standIn");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        struct Row { const char* windows; const char* standIn; const char* last; int pixels; };
        const Row rows[] = {
            {"Tahoma", "Nimbus Sans", "DejaVu Sans", 11},
            {"MS Sans Serif", "Nimbus Sans", "DejaVu Sans", 11},
            {"Comic Sans MS", "Comic Neue", "DejaVu Sans", 16},
            {"Tempus Sans ITC", "Comic Neue", "DejaVu Sans", 27},
            {"Book Antiqua", "P052", "DejaVu Serif", 16},
            {"Century Gothic", "URW Gothic", "DejaVu Sans", 19},
            {"DfW Printer", "Nimbus Mono PS", "DejaVu Sans Mono", 19},
        };
        // Seven rows, each plain and bold, make 14 cases, named for example "Tahoma" and "Tahoma
        // bold".
        for (const Row& row : rows)
            for (const bool bold : {false, true})
                QTest::addRow("%s%s", row.windows, bold ? " bold" : "")
                    << QString(row.windows) << QString(row.standIn) << QString(row.last) << row.pixels << bold;
    }

    void standInsAreDrawnAsTheListWouldBe() {
        QFETCH(QString, windows);
        QFETCH(QString, standIn);
        QFETCH(QString, last);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        const QFont font = WindowsFont(windows, pixels, bold);
        // One family: with a list, or a family that is not there, Qt asks
        // fontconfig for fallbacks at every font it loads.
        QCOMPARE(font.families().size(), 1);
        // The size check above returns on failure, so front() is never called on an empty list.
        // The Windows family itself passes too, but `last` does not.
        QVERIFY2(font.families().front() == windows || font.families().front() == standIn,
                 qPrintable(font.families().front()));

        // The yardstick: Qt tries these families in order, at the same pixel size and weight as
        // the font under test.
        QFont list;
        list.setFamilies({windows, standIn, last});
        list.setPixelSize(pixels);
        list.setBold(bold);
        // QFontInfo tells which font was matched, not which was requested, so a one-name font and
        // a list can be compared.
        const QFontInfo chosen(font);
        const QFontInfo byList(list);
        QCOMPARE(chosen.family(), byList.family());
        QCOMPARE(chosen.styleName(), byList.styleName());
        QCOMPARE(QFontMetrics(font).lineSpacing(), QFontMetrics(list).lineSpacing());
        // Matching names and line spacing do not prove equal glyphs; the pixels do.
        QVERIFY(Drawn(font) == Drawn(list));
    }

    // A name outside the table above must come back unchanged as the only family.
    void aFamilyWithoutStandInIsKept() {
        QCOMPARE(WindowsFont("Unbekannte Schrift", 11).families(), QStringList{"Unbekannte Schrift"});
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
