// The colours the program chooses itself read on a light and on a dark
// palette: texts reach 4.5:1 against their ground, marks 3:1, measured on
// what the widgets draw.
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBlock>
#include <QtTest>
#include <cmath>
#include <memory>

#include "gui/support/gui_support.h"
#include "windows/main_window.h"
#include "windows/move_sequence_window.h"

namespace {

// WCAG 2 contrast, written out here from its definition rather than taken from the program.
double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(const QColor& c) {
    return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The dark palette Fusion users set (the usual recipe), with its colours as they are commonly given.
QPalette DarkPalette() {
    QPalette p;
    const QColor window(53, 53, 53), base(25, 25, 25), text(Qt::white);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, text);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::PlaceholderText, QColor(127, 127, 127));
    return p;
}

// The most contrasting colour drawn inside `box` of `image` against `ground`.
QColor StrongestInk(const QImage& image, const QRect& box, const QColor& ground) {
    QColor best = ground;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (Contrast(c, ground) > Contrast(best, ground)) best = c;
        }
    return best;
}

QString Ratio(double r) { return QString::number(r, 'f', 2) + ":1"; }

}  // namespace

class TestDarkPalette : public QObject {
    Q_OBJECT

    std::unique_ptr<AppWindows> windows;
    QPalette lightPalette;

    bool start(const QString& palette) {
        QApplication::setPalette(palette == "dark" ? DarkPalette() : lightPalette);
        windows = StartedWindows();
        return windows != nullptr;
    }

    // "R Q" carried out: refused at character 3, its message shown and the Q marked.
    void refuseSequence() {
        Main()->moveSequenceAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Sequence()));
        Sequence()->input()->setPlainText("R Q");
        Sequence()->findChild<QPushButton*>("Ausfuehren")->click();
        QVERIFY(!Sequence()->errorLabel()->text().isEmpty());
    }

private Q_SLOTS:
    void initTestCase() {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        lightPalette = QApplication::style()->standardPalette();
    }
    void cleanup() {
        windows.reset();
        QApplication::setPalette(lightPalette);
    }

    void palettes_data() {
        QTest::addColumn<QString>("palette");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }

    void errorTextReads_data() { palettes_data(); }
    void errorTextReads() {
        QFETCH(QString, palette);
        QVERIFY(start(palette));
        refuseSequence();
        QLabel* error = Sequence()->errorLabel();
        const QImage shot = Sequence()->grab(error->geometry()).toImage();
        const QColor ground = shot.pixelColor(shot.width() - 2, shot.height() - 2);  // past the end of the text
        QCOMPARE(ground, Sequence()->palette().color(QPalette::Window));
        const QColor ink = error->palette().color(QPalette::WindowText);
        QVERIFY2(Contrast(ink, ground) >= 4.5, qPrintable("error text colour " + ink.name() + " on " + ground.name() +
                                                           ": " + Ratio(Contrast(ink, ground))));
        // and the glyphs as drawn carry that colour: their strongest pixel is as readable
        const QColor drawn = StrongestInk(shot, shot.rect(), ground);
        QVERIFY2(Contrast(drawn, ground) >= 4.5,
                 qPrintable("drawn error text " + drawn.name() + ": " + Ratio(Contrast(drawn, ground))));
        // still a red: the error stays an error
        QVERIFY2(ink.red() > 2 * std::max(ink.green(), ink.blue()) / 1.5 && ink.red() > ink.green() + 60,
                 qPrintable(ink.name()));
    }

    void markedCharacterReads_data() { palettes_data(); }
    void markedCharacterReads() {
        QFETCH(QString, palette);
        QVERIFY(start(palette));
        refuseSequence();
        QPlainTextEdit* input = Sequence()->input();
        const QList<QTextEdit::ExtraSelection> marks = input->extraSelections();
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.first().cursor.selectedText(), QString("Q"));
        const QColor markGround = marks.first().format.background().color();
        const QColor markText = marks.first().format.foreground().color();

        // Where the Q stands in the field, as drawn.
        QTextCursor at(input->document());
        at.setPosition(2);
        const QRect before = input->cursorRect(at);
        at.setPosition(3);
        const QRect after = input->cursorRect(at);
        const QRect glyph(before.left() + 1, before.top(), std::max(1, after.left() - before.left() - 1), before.height());
        const QImage shot = input->viewport()->grab().toImage();
        const QColor field = shot.pixelColor(shot.width() - 3, shot.height() - 3);
        QCOMPARE(field, input->palette().color(QPalette::Base));
        const QColor drawnGround = shot.pixelColor(glyph.left(), glyph.top() + 1);
        QCOMPARE(drawnGround, markGround);
        QVERIFY2(Contrast(markGround, field) >= 3.0, qPrintable("mark " + markGround.name() + " in the field " +
                                                                 field.name() + ": " + Ratio(Contrast(markGround, field))));
        QVERIFY2(Contrast(markText, markGround) >= 4.5,
                 qPrintable("marked character " + markText.name() + " on " + markGround.name() + ": " +
                            Ratio(Contrast(markText, markGround))));
        const QColor drawn = StrongestInk(shot, glyph, markGround);
        QVERIFY2(Contrast(drawn, markGround) >= 4.5,
                 qPrintable("drawn marked character " + drawn.name() + ": " + Ratio(Contrast(drawn, markGround))));
    }

    void originArrowStandsOut_data() { palettes_data(); }
    void originArrowStandsOut() {
        QFETCH(QString, palette);
        QVERIFY(start(palette));
        const QImage shot = Main()->clientArea()->grab().toImage();
        // The head's upright line (110, 231)-(110, 241) and the ground beside it.
        const QColor arrow = shot.pixelColor(110, 236);
        const QColor ground = shot.pixelColor(104, 238);
        QCOMPARE(shot.pixelColor(86, 255), arrow);  // the shaft's lower end, the same ink
        QVERIFY2(Contrast(arrow, ground) >= 3.0,
                 qPrintable("arrow " + arrow.name() + " on " + ground.name() + ": " + Ratio(Contrast(arrow, ground))));
        // On the light palette it stays the black arrow it always was.
        if (palette == "light") QCOMPARE(arrow, QColor(Qt::black));
    }
};

QTEST_MAIN(TestDarkPalette)
#include "tst_dark_palette.moc"
