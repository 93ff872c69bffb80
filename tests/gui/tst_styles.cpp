// Every window in the styles Debian users pick (Fusion, Adwaita, Adwaita-Dark,
// Windows, and Fusion with a dark palette): each text whole, each control usable,
// done and open moves told apart, the fixed sizes and places kept. Measured on the
// widgets as the style lays them out and on the pixels it draws.
// With VARDEL_STYLE_SHOTS set to a folder, each window's picture is saved there.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTreeView>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QtTest>
#include <map>
#include <memory>

#include "core/document.h"
#include "gui/support/gui_support.h"
#include "ui/error_box.h"
#include "windows/about_window.h"
#include "windows/cube_view_window.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"
#include "windows/move_sequence_window.h"
#include "windows/solution_window.h"
#include "windows/turn_dialog.h"

namespace {

// The dark palette Fusion users set (the usual recipe).
QPalette DarkPalette() {
    // Setting a role without naming a group writes it to the active, inactive and disabled groups
    // at once. The three Disabled lines therefore have to come last: placed earlier, their grey
    // would be overwritten with white and a disabled control would look like an enabled one.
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
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return p;
}

SolutionWindow* Solution() { return Main()->solutionWindow(); }

// The text a label, check box, radio button or button shows, without its accelerator mark.
QString Shown(const QString& text) {
    QString t = text;
    // Removes each ampersand that is not followed by another one. "&Datei" becomes "Datei", and in
    // "A && B" the first ampersand stays while the second goes, which leaves "A & B", just as the
    // widget shows it.
    t.remove(QRegularExpression("&(?!&)"));
    return t;
}

// Where a button's style draws its caption: the contents rectangle of its kind.
QRect CaptionRect(QAbstractButton* button) {
    // The option is filled by hand because a button's own initStyleOption() is protected.
    // initFrom() brings the rectangle, state, font metrics and direction, while text, icon and
    // check state have to be added for styles that take them into account.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
        element = QStyle::SE_CheckBoxContents;
    } else if (auto* radio = qobject_cast<QRadioButton*>(button)) {
        option.state |= radio->isChecked() ? QStyle::State_On : QStyle::State_Off;
        element = QStyle::SE_RadioButtonContents;
    }
    return button->style()->subElementRect(element, &option, button);
}

// The columns a text's ink covers when drawn from x = 0: first and one past the last.
// Drawn, not measured: the space after the last letter may be cut, a letter may not.
std::pair<int, int> Ink(const QFont& font, const QString& text) {
    // The text is painted black on white, and any pixel that is not pure white counts as ink, so
    // the soft edges of smoothed letters count too. The margin of 20 columns on both sides catches
    // strokes that reach left of the starting point or beyond the advance width.
    const QFontMetrics metrics(font);
    const int margin = 20, width = metrics.horizontalAdvance(text) + 2 * margin;
    // One line's height for each line of the text, since a label's text may hold line breaks, plus
    // 4 pixels to spare.
    QImage image(width, metrics.height() * (int(text.count('\n')) + 1) + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(margin, 2, width, image.height()), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    int first = width, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) first = std::min(first, x), last = std::max(last, x);
    // The margin is taken off again, so the numbers count from the place where drawing began: ink
    // in picture columns 21 to 59 gives {1, 40}. The first number can be negative. A text without
    // ink, such as a single space, gives {0, 0} and so never counts as cut.
    return last < 0 ? std::pair{0, 0} : std::pair{first - margin, last + 1 - margin};
}

// How many pixels of a text's ink do not fit into `room`: drawn from its left edge,
// or centred in it.
int Cut(const QFont& font, const QString& text, const QRect& room, bool centred) {
    const auto [first, end] = Ink(font, text);
    // Centred text needs only the width of its ink, while text drawn from the left also needs the
    // gap before its first letter. With ink {1, 40} and a room 35 px wide, 4 px are cut when
    // centred and 5 px when drawn from the left. Text that fits gives 0, not a negative number.
    return std::max(0, centred ? end - first - room.width() : end - room.width());
}

// The slider of a scroll bar as its style lays it out, and the groove it moves in.
QRect SliderRect(QScrollBar* bar, QStyle::SubControl part) {
    // Mirrors the state of the live bar, so the style computes the same layout as when it paints.
    // Range, position and page step together decide the slider's length and place, so the result
    // holds only until the bar's value or range changes.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// The colour that covers most of a picture's area.
QRgb Ground(const QImage& image, const QRect& area) {
    // Counts every colour in the area and takes the most frequent one, on the assumption that a
    // row's text covers less than its background. The area must hold at least one pixel and lie
    // inside the picture. On a tie the smallest colour value wins, because the map is sorted and
    // max_element keeps the first maximum.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The sum of the differences in red, green and blue, from 0 for equal colours to 765 for black
// against white. The dark palette's window (53 each) and base (25 each) are 3 * 28 = 84 apart.
int Distance(QRgb a, QRgb b) { return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)); }

void SaveShot(QWidget* window, const QString& style, const QString& name) {
    const QByteArray folder = qgetenv("VARDEL_STYLE_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    // replace() changes the string it is called on, hence the copy of the style's name. "Fusion
    // dunkel" with the window name "x" is saved as "Fusion-dunkel-x.png".
    window->grab().save(QString::fromLocal8Bit(folder) + "/" + QString(style).replace(' ', '-') + "-" + name + ".png");
}

}  // namespace

// Tests that run once per style first call startIn(), which sets style and palette and creates the
// windows, then mostly shownWindows(), which opens them and brings them into a common state. Qt
// Test calls cleanup() after each data row, also after a failed one, so no row inherits the
// windows, style or palette of the one before.
class TestStyles : public QObject {
    Q_OBJECT

    std::unique_ptr<AppWindows> windows;
    // The application's palette before the first test touched it; cleanup() puts it back.
    QPalette standard;

    bool startIn(const QString& style) {
        // " dunkel" is this test's own suffix and no style key: "Fusion dunkel" creates "Fusion"
        // and adds DarkPalette(). "Adwaita-Dark" holds no space and is a style of its own, so it
        // keeps its own palette.
        const bool dark = style.endsWith(" dunkel");
        const QString name = dark ? style.section(' ', 0, 0) : style;
        QStyle* made = QStyleFactory::create(name);
        if (!made) return false;
        // The application takes ownership of the style here and deletes it when another is set, so
        // it must not be deleted by hand. Style and palette are in place before the windows are
        // created.
        QApplication::setStyle(made);
        QApplication::setPalette(dark ? DarkPalette() : made->standardPalette());
        windows = StartedWindows();
        return windows != nullptr;
    }

    // Every window of the program shown, with a plan in "Lösung" whose first move is done.
    QList<QWidget*> shownWindows() {
        // The cube is set to solved before it is scrambled, so the starting position does not
        // depend on what the document held before.
        Doc().setSolved();
        Doc().scramble(1);
        Main()->turnDialogAction()->trigger();
        Main()->eventLogAction()->trigger();
        Main()->cubeViewAction()->trigger();
        Main()->aboutAction()->trigger();
        Main()->moveSequenceAction()->trigger();
        Main()->solutionAction()->trigger();
        Solution()->choose(SolutionWindow::Choice::Layers);
        // Waits up to 20 seconds with the event loop running and takes the enabled next button as
        // the sign that a plan is there. Only then is one move made, which gives the plan both a
        // done move and open ones.
        const bool planned = QTest::qWaitFor([] { return Solution()->nextButton()->isEnabled(); }, 20000);
        if (planned) Solution()->nextMove();
        QList<QWidget*> all{Main(), Dialog(), EventLog(), View(), About(), Sequence(), Solution()};
        for (QWidget* w : all)
            if (!QTest::qWaitForWindowExposed(w)) return {};
        // the layouts' pending requests run, as they do before the windows are painted
        QTest::qWait(50);
        // An empty list stands for failure: a window was not exposed in time or no plan was made.
        // Callers have to check for it, since a loop over an empty list would find no faults and
        // pass.
        return planned ? all : QList<QWidget*>{};
    }

private Q_SLOTS:
    void initTestCase() { standard = QApplication::palette(); }
    void cleanup() {
        // The windows go first, while the style they were built with still exists. Setting Fusion
        // afterwards also deletes the style the test had installed.
        windows.reset();
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(standard);
    }

    // Two other tests call this function from their own _data slots, so a style added here is
    // tested there as well.
    void everyTextWholeAndEveryControlUsable_data() {
        QTest::addColumn<QString>("style");
        for (const char* style : {"Fusion", "Adwaita", "Adwaita-Dark", "Windows", "Fusion dunkel"}) QTest::newRow(style) << QString(style);
    }

    void everyTextWholeAndEveryControlUsable() {
        QFETCH(QString, style);
        // Only the part before the first space is looked up, so "Fusion dunkel" asks for "Fusion".
        // Case is ignored, as QStyleFactory::create() ignores it too. Checking here gives a
        // missing style a clear message instead of a bare failure of startIn().
        QVERIFY2(QStyleFactory::keys().contains(style.section(' ', 0, 0), Qt::CaseInsensitive),
                 qPrintable("the style " + style + " is not installed (Debian: adwaita-qt6)"));
        QVERIFY(startIn(style));
        const QList<QWidget*> all = shownWindows();
        QVERIFY2(!all.isEmpty(), "the windows did not show, or \"Lösung\" made no plan");
        // Faults are collected over all windows and reported together at the end, so one run lists
        // everything that is wrong in a style.
        QStringList faults;
        for (QWidget* window : all) {
            SaveShot(window, style, window->objectName());
            for (QLabel* label : window->findChildren<QLabel*>()) {
                // a wrapped text needs the height of all its lines
                if (label->isVisibleTo(window) && label->wordWrap() && !label->text().isEmpty()) {
                    // heightForWidth() tells how tall the text becomes when wrapped at the label's
                    // present width. If that is more than the label's height, the last lines are
                    // lost. Width needs no check here, so wrapped labels are skipped by the ink
                    // check below.
                    const int needed = label->heightForWidth(label->width());
                    if (needed > label->height())
                        faults << QString("%1/%2 \"%3\": %4 of its %5 px high lines shown")
                                      .arg(window->objectName(), label->objectName(), label->text()).arg(label->height()).arg(needed);
                }
                // Rich text is left out because its source holds tags that Ink() would draw as
                // letters. isVisibleTo() leaves out labels that would stay hidden even with the
                // window open.
                if (!label->isVisibleTo(window) || label->wordWrap() || label->textFormat() == Qt::RichText || label->text().isEmpty()) continue;
                const int cut = Cut(label->font(), Shown(label->text()), label->contentsRect(), label->alignment() & Qt::AlignHCenter);
                if (cut > 0) faults << QString("%1/%2 \"%3\": %4 px cut").arg(window->objectName(), label->objectName(), label->text()).arg(cut);
            }
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (!button->isVisibleTo(window) || button->text().isEmpty()) continue;
                // A style may report a contents rectangle that reaches past the widget, where
                // nothing is painted. If a check box is 97 px wide and its caption area starts at
                // 20 with a width of 100, only 77 px count.
                const QRect room = CaptionRect(button).intersected(button->rect());
                const int cut = Cut(button->font(), Shown(button->text()), room, qobject_cast<QPushButton*>(button) != nullptr);
                if (cut > 0) faults << QString("%1/%2 \"%3\": %4 px cut").arg(window->objectName(), button->objectName(), button->text()).arg(cut);
            }
            for (QScrollBar* bar : window->findChildren<QScrollBar*>()) {
                // A bar whose minimum equals its maximum has nothing to scroll, so its slider has
                // no travel to measure.
                if (!bar->isVisibleTo(window) || bar->maximum() == bar->minimum()) continue;
                const QRect slider = SliderRect(bar, QStyle::SC_ScrollBarSlider);
                const QRect groove = SliderRect(bar, QStyle::SC_ScrollBarGroove);
                const bool across = bar->orientation() == Qt::Horizontal;
                const int length = across ? slider.width() : slider.height();
                const int thick = across ? slider.height() : slider.width();
                // The travel is the groove's length less the slider's: a groove of 100 px with a
                // slider of 65 px leaves 35 px, which is below the 40 demanded below and is
                // reported.
                const int travel = (across ? groove.width() : groove.height()) - length;
                qInfo() << style << window->objectName() << bar->objectName() << bar->geometry() << "slider" << slider << "groove" << groove;
                if (length < 8 || thick < 5 || travel < 40)
                    faults << QString("%1/%2: slider %3x%4 with %5 px to move in")
                                  .arg(window->objectName(), bar->objectName()).arg(slider.width()).arg(slider.height()).arg(travel);
                // What is drawn: the pixels that change when the slider goes from one end to the
                // other are the slider at both places; at its first place they must fill a handle
                // of at least 8 px along and half the bar across, not a hairline.
                const int value = bar->value();
                // The order matters: the slider's rectangle and the first picture both belong to
                // the minimum, so they are taken before the value goes to the maximum. The old
                // value is put back afterwards, so the window keeps its scroll position for the
                // checks that follow.
                bar->setValue(bar->minimum());
                const QRect first = SliderRect(bar, QStyle::SC_ScrollBarSlider);
                const QImage atFirst = bar->grab().toImage();
                bar->setValue(bar->maximum());
                const QImage atLast = bar->grab().toImage();
                bar->setValue(value);
                // in the picture's own pixels, which a scale factor makes more than the widget's
                const qreal ratio = atFirst.devicePixelRatio();
                // Rounds outwards so that pixels only partly covered are included. The right and
                // bottom edges of a QRect are inclusive, hence the + 1 before scaling and the - 1
                // after it. At a ratio of 1.5, columns 17 to 30 become floor(25.5) = 25 to
                // ceil(46.5) - 1 = 46.
                const QRect place(QPoint(qFloor(first.left() * ratio), qFloor(first.top() * ratio)),
                                  QPoint(qCeil((first.right() + 1) * ratio) - 1, qCeil((first.bottom() + 1) * ratio) - 1));
                // Starts empty and grows to enclose each changed pixel. If nothing changes it
                // stays empty, both measures below are 0, and a bar thinner than the style's own
                // is reported.
                QRect drawn;
                for (int y = place.top(); y <= place.bottom(); ++y)
                    for (int x = place.left(); x <= place.right(); ++x)
                        if (atFirst.rect().contains(x, y) && atFirst.pixel(x, y) != atLast.pixel(x, y)) drawn |= QRect(x, y, 1, 1);
                const int drawnAlong = qRound((across ? drawn.width() : drawn.height()) / ratio);
                const int drawnAcross = qRound((across ? drawn.height() : drawn.width()) / ratio);
                const int barAcross = across ? bar->height() : bar->width();
                // A bar as thick as its style makes bars keeps the style's own look (Adwaita's
                // are thin lines that widen under the pointer); a thinner, fixed one must show.
                const bool styleSized = barAcross >= bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
                // Doubling the drawn thickness avoids the rounding of a halved bar: for a bar 13
                // px thick, 6 px fail (12 < 13) and 7 px pass (14).
                if (!styleSized && (drawnAlong < 8 || drawnAcross * 2 < barAcross))
                    faults << QString("%1/%2: the slider is drawn as %3x%4 px")
                                  .arg(window->objectName(), bar->objectName()).arg(drawn.width()).arg(drawn.height());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // A done move and an open one differ in their cells' ground, not only in a tick
    // that some styles draw alike or not at all.
    void doneAndOpenMovesLookApart_data() { everyTextWholeAndEveryControlUsable_data(); }
    void doneAndOpenMovesLookApart() {
        QFETCH(QString, style);
        QVERIFY(startIn(style));
        QVERIFY(!shownWindows().isEmpty());
        QTableWidget* table = Solution()->movesTable();
        int done = -1, open = -1;
        for (int r = 0; r < table->rowCount(); ++r) {
            QTableWidgetItem* move = table->item(r, 0);
            // A title row has no check state stored, yet checkState() would report it as
            // Unchecked. Without this test the first title would be taken for an open move.
            if (!move || !move->data(Qt::CheckStateRole).isValid()) continue;  // a stage's title
            if (move->checkState() == Qt::Checked && done < 0) done = r;
            if (move->checkState() == Qt::Unchecked && open < 0) open = r;
        }
        QVERIFY2(done >= 0 && open >= 0, "the plan has no done and open move side by side");
        // Row positions are relative to the viewport, and the picture shows only what is scrolled
        // into view. From the top, the first done and the first open row are the likeliest to be
        // in it.
        table->scrollToTop();
        const QImage picture = table->viewport()->grab().toImage();
        // a row's pixels, in the picture's own pixels (a scale factor makes them more)
        const qreal ratio = picture.devicePixelRatio();
        const auto rowArea = [&](int r) {
            const QRect row(0, table->rowViewportPosition(r), table->viewport()->width(), table->rowHeight(r));
            return QRect(qCeil(row.left() * ratio), qCeil(row.top() * ratio), qFloor(row.width() * ratio),
                         qFloor(row.height() * ratio)).adjusted(0, 1, 0, -2) & picture.rect();
        };
        const QRgb doneGround = Ground(picture, rowArea(done)), openGround = Ground(picture, rowArea(open));
        // 24 out of 765 is a faint but real difference, for example 8 steps in each colour
        // channel.
        QVERIFY2(Distance(doneGround, openGround) >= 24,
                 qPrintable(QString("done row ground %1, open row ground %2")
                                .arg(QColor(doneGround).name(), QColor(openGround).name())));
        // and each row's text still stands out from its ground
        for (int r : {done, open}) {
            const QRect area = rowArea(r);
            const QRgb ground = Ground(picture, area);
            // The pixel furthest from the ground stands for the text's colour, because the
            // smoothed edges of letters lie somewhere in between. White text on the dark palette's
            // window colour reaches 3 * 202 = 606, well over the 150 asked for.
            int strongest = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) strongest = std::max(strongest, Distance(picture.pixel(x, y), ground));
            QVERIFY2(strongest >= 150, qPrintable(QString("row %1: its text differs from its ground by %2 only").arg(r).arg(strongest)));
        }
    }

    // Öffnen and Speichern open wide enough that the list's size, type and date are whole
    // ("Ver…nis", "3 Jan 2…2:25:14" before), with room left for the names.
    void fileDialogsShowWholeColumns_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("save");
        for (const char* style : {"Fusion", "Adwaita", "Windows"})
            for (const bool save : {false, true}) QTest::addRow("%s %s", style, save ? "Speichern" : "Öffnen") << QString(style) << save;
    }
    void fileDialogsShowWholeColumns() {
        QFETCH(QString, style);
        QFETCH(bool, save);
        QVERIFY(startIn(style));
        QTemporaryDir folder;
        // One folder and two files make the three rows that the loading check below counts. An
        // entry added here needs that number changed as well.
        QVERIFY(QDir(folder.path()).mkdir("Unterordner"));
        QFile cube(folder.path() + "/zwei.cube");
        QVERIFY(cube.open(QIODevice::WriteOnly));
        cube.write("#30.12.26 14:05:09\r\n#\r\nw" + QByteArray(54, '0') + "\r\n");
        cube.close();
        QFile text(folder.path() + "/notiz.txt");
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Notiz");
        text.close();
        QStringList faults;
        bool looked = false;
        // The second function receives the modal window that the triggered action opened. It only
        // collects faults and sets flags; the verdicts follow after the dialog has closed, because
        // a QVERIFY inside it would leave before reaching reject().
        const bool answered = AnswerModal([save] { (save ? Main()->saveAction() : Main()->openAction())->trigger(); },
                                          [&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) return w->close(), void();
            // Without this the dialog's own filter could hide a file such as notiz.txt, and the
            // count of three rows would not be reached.
            dialog->setNameFilter("*");
            dialog->setDirectory(folder.path());
            // "treeView" is the detail list's object name in Qt's own file dialog. If it is not
            // found, the dialog is rejected and `looked` stays false, which fails the test below.
            auto* view = dialog->findChild<QTreeView*>("treeView");
            if (!view) return dialog->reject();
            // Qt's file system model loads in the background, so rows can appear before their
            // details. The check waits for the count and also for a date in column 3 of the first
            // row.
            const auto loaded = [&] {
                const QModelIndex root = view->rootIndex();
                return view->model() && view->model()->rowCount(root) == 3 &&
                       !view->model()->index(0, 3, root).data().toString().isEmpty();
            };
            looked = QTest::qWaitFor(loaded, 10000);
            QTest::qWait(100);  // the widths follow the loaded folder
            const QModelIndex root = view->rootIndex();
            // Item views keep the focus frame margin plus one pixel free on both sides of a text.
            // With a margin of 2 that is 2 * 3 = 6 px, so a text 50 px wide needs a column of 56
            // px, or it is shortened with dots.
            const int padding = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                for (int column = 1; column < view->header()->count(); ++column) {
                    if (view->header()->isSectionHidden(column)) continue;
                    const QString shown = view->model()->index(row, column, root).data().toString();
                    const int needed = view->fontMetrics().horizontalAdvance(shown) + padding;
                    if (needed > view->header()->sectionSize(column))
                        faults << QString("\"%1\" needs %2 px, its column has %3").arg(shown).arg(needed).arg(view->header()->sectionSize(column));
                }
            if (view->header()->sectionSize(0) < 150) faults << QString("the names have %1 px only").arg(view->header()->sectionSize(0));
            if (auto* places = dialog->findChild<QListView*>("sidebar"); places && places->isVisible()) {
                const int needed = static_cast<QAbstractItemView*>(places)->sizeHintForColumn(0);
                if (needed > places->viewport()->width())
                    faults << QString("the places need %1 px, they have %2").arg(needed).arg(places->viewport()->width());
            }
            if (!dialog->screen()->availableGeometry().contains(QRect(QPoint(0, 0), dialog->frameGeometry().size())))
                faults << QString("the dialog (%1 px) is wider than the screen (%2 px)").arg(dialog->frameGeometry().width()).arg(dialog->screen()->availableGeometry().width());
            SaveShot(dialog, style, save ? "savedlg" : "opendlg");
            // Rejecting ends the dialog without a choice, so no file is picked for opening or
            // saving.
            dialog->reject();
        });
        QVERIFY(answered);
        // Checked before the faults, since a list that never loaded may yield none and would look
        // like a success.
        QVERIFY2(looked, "the dialog's list did not show the folder");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // The menus that drop from the bar draw their entries in the bar's font.
    void menusUseTheBarsFont() {
        QVERIFY(startIn("Fusion"));
        // QFontInfo describes the font actually used for drawing, where QFont only holds the one
        // requested. Two different requests can end in the same font, and that result is what
        // counts here.
        const QFontInfo bar(Main()->menuBar()->font());
        const QList<QMenu*> menus = Main()->menuBar()->findChildren<QMenu*>();
        // Guards the loop below, which would pass without comparing anything if no menus were
        // found.
        QVERIFY(menus.size() >= 4);
        for (QMenu* menu : menus) {
            const QFontInfo shown(menu->font());
            QCOMPARE(shown.family(), bar.family());
            QCOMPARE(shown.pixelSize(), bar.pixelSize());
            QCOMPARE(shown.bold(), bar.bold());
        }
    }

    // Every message box's OK button looks alike, also where the desktop gives standard
    // buttons an icon (GNOME's and KDE's themes do; a style says so here).
    void okButtonsLookAlike() {
        class ButtonIcons : public QProxyStyle {
        public:
            // The proxy takes ownership of the Fusion style it wraps and passes on every hint
            // except the one answered in styleHint().
            ButtonIcons() : QProxyStyle(QStyleFactory::create("Fusion")) {}
            int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* out) const override {
                if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
                return QProxyStyle::styleHint(hint, option, widget, out);
            }
        };
        // startIn() cannot be used here because this style has no key in the factory. The
        // application owns the object, and cleanup() replaces it.
        QApplication::setStyle(new ButtonIcons);
        QVERIFY((windows = StartedWindows()));
        QMap<QString, QImage> pictures;
        QMap<QString, bool> icons;
        // Runs an action that opens a message box, finds the button captioned "OK", and stores its
        // picture and whether it has an icon under the given name. The box is closed in every
        // case, also when no such button exists, so the action can return.
        const auto look = [&](const QString& name, const std::function<void()>& action) {
            const bool answered = AnswerModal(action, [&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                QPushButton* ok = nullptr;
                if (box)
                    for (QAbstractButton* b : box->buttons())
                        if (b->text() == "OK") ok = qobject_cast<QPushButton*>(b);
                if (ok) {
                    QTest::qWait(20);
                    pictures[name] = ok->grab().toImage();
                    icons[name] = !ok->icon().isNull();
                }
                w->close();
            });
            QVERIFY2(answered, qPrintable(name + ": no box"));
            QVERIFY2(pictures.contains(name), qPrintable(name + ": no OK button"));
        };
        look("Fehler", [] { RunGuarded([] { throw std::runtime_error("Datei nicht gefunden"); }); });
        look("Prüfen", [] { Main()->checkAction()->trigger(); });
        // Goes from the most telling difference to the strictest: icon, then size, then every
        // pixel. A failure thus names its cause where it can.
        QCOMPARE(icons["Prüfen"], icons["Fehler"]);
        QCOMPARE(pictures["Prüfen"].size(), pictures["Fehler"].size());
        QVERIFY2(pictures["Prüfen"] == pictures["Fehler"], "the two OK buttons are drawn differently");
    }

    // The specified sizes and places hold in every style.
    void fixedSizesAndPlacesStay_data() { everyTextWholeAndEveryControlUsable_data(); }
    void fixedSizesAndPlacesStay() {
        QFETCH(QString, style);
        QVERIFY(startIn(style));
        QVERIFY(!shownWindows().isEmpty());
        // Each rectangle is x, y, width and height relative to the control's parent. The window
        // belongs to the key because names repeat: "Label1" exists in both Main() and View(),
        // "Button2" in both View() and Dialog().
        const struct {
            QWidget* window;
            const char* name;
            QRect geometry;
        } controls[]{
            {Main(), "set_color", {24, 40, 89, 17}},  {Main(), "Label3", {32, 256, 55, 13}},
            {Main(), "Label1", {232, 232, 154, 23}},  {Main(), "colorbar", {256, 31, 97, 65}},
            {Main(), "cubes3", {120, 128, 97, 97}},   {View(), "Label1", {29, 3, 45, 13}},
            {View(), "Label2", {162, 3, 45, 13}},     {View(), "Label3", {291, 5, 45, 13}},
            {View(), "XRot", {23, 20, 121, 13}},      {View(), "YRot", {156, 20, 121, 13}},
            {View(), "ZRot", {285, 21, 121, 13}},     {View(), "Button1", {288, 39, 49, 25}},
            {View(), "Button2", {344, 39, 65, 25}},   {View(), "CheckBox1", {24, 40, 105, 17}},
            {View(), "CheckBox2", {136, 40, 129, 17}}, {View(), "Panel1", {0, 410, 436, 72}},
            {Dialog(), "Label7", {7, 12, 63, 13}},    {Dialog(), "Label4", {8, 84, 78, 13}},
            {Dialog(), "SpinEdit1", {88, 8, 121, 22}}, {Dialog(), "Button2", {88, 112, 121, 25}},
            {About(), "Label2", {344, 80, 105, 21}},  {About(), "Panel1", {416, 296, 137, 49}},
        };
        for (const auto& c : controls) {
            QWidget* control = c.window->findChild<QWidget*>(c.name);
            QVERIFY2(control, c.name);
            QCOMPARE(control->geometry(), c.geometry);
        }
        // These are sizes without the window frame, which the desktop adds. They tie in with the
        // table: the Panel1 of View() starts at 410 and is 72 high, which makes 482, and its width
        // of 436 is the window's.
        QCOMPARE(View()->size(), QSize(436, 482));
        QCOMPARE(Dialog()->size(), QSize(217, 145));
        QCOMPARE(EventLog()->size(), QSize(335, 143));
        QCOMPARE(About()->size(), QSize(556, 350));
    }
};

// Supplies main(), which creates the QApplication before the test object and runs the slots. The
// .moc include has to follow because a class with Q_OBJECT is defined in this source file rather
// than in a header.
QTEST_MAIN(TestStyles)
#include "tst_styles.moc"
