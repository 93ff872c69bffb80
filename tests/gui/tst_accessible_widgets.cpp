// Our own widgets as a screen reader sees them: a draw grid as a table, its keyboard press, the spin field,
// and colour numbers drawn over stickers.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>
#include <vector>

#include "ui/colour_digits.h"
#include "ui/colours.h"
#include "ui/draw_grid.h"
#include "ui/spin_edit.h"

namespace {

// A window holding one grid whose cells are named by what a test put into `names`.
struct GridHost {
    QWidget window;
    DrawGrid* grid;
    QStringList names;  // by y * columns + x

    // The grid is a child of the window through the layout, so it dies with the host. Names start
    // as the cell's own index: with 3 columns, cell x = 2, y = 1 is "Zelle 5".
    GridHost(int columns, int rows, const QString& name) {
        auto* layout = new QVBoxLayout(&window);
        grid = new DrawGrid(&window, "grid", columns, rows);
        grid->setAccessibleName(name);
        for (int i = 0; i < columns * rows; ++i) names << QStringLiteral("Zelle %1").arg(i);
        // The names are looked up at the time of each call, so a test can change an entry later
        // and the next query sees it.
        grid->onCellName = [this, columns](int x, int y) { return names[y * columns + x]; };
        layout->addWidget(grid);
        window.show();
        window.activateWindow();
    }
};

// The interface belongs to Qt's accessibility cache, so callers neither delete it nor use it after
// the object is gone.
QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// The cells of a picture of one cell that are not its background.
struct Ink {
    int count = 0;
    // Null until the first pixel is found. Uniting a null rectangle with a pixel gives just that
    // pixel, so no special start is needed.
    QRect box;
    // Stays true when nothing was found at all, so a test relying on it must check the count as
    // well.
    bool allOneColour = true;
};

// Counts and boxes each pixel that differs from `background`; `ink` matters only for the
// one-colour flag. The comparison is exact, so a single blended edge pixel of an antialiased digit
// clears the flag.
Ink InkIn(const QImage& image, QColor background, QColor ink) {
    Ink found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == background) continue;
            if (c != ink) found.allOneColour = false;
            ++found.count;
            found.box |= QRect(x, y, 1, 1);
        }
    return found;
}

}  // namespace

// The class keeps no state of its own: each slot builds what it needs, so the tests can run alone
// or in another order.
class TestAccessibleWidgets : public QObject {
    Q_OBJECT

    // The offscreen platform has no accessibility bridge, so the events a change sends
    // are seen by the AT-SPI end-to-end test; here the tree a client reads is checked.
private Q_SLOTS:

    void gridIsATableOfNamedCells() {
        // Columns and rows differ in number, so swapping them somewhere would show in the counts
        // and indexes below.
        GridHost host(3, 2, "Farbleiste");
        QAccessibleInterface* table = Accessible(host.grid);
        QVERIFY(table);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), QString("Farbleiste"));
        QCOMPARE(table->childCount(), 6);
        QAccessibleTableInterface* t = table->tableInterface();
        QVERIFY(t);
        QCOMPARE(t->columnCount(), 3);
        QCOMPARE(t->rowCount(), 2);

        // row 1, column 2 is the cell x = 2, y = 1: index 1 * 3 + 2
        QAccessibleInterface* cell = t->cellAt(1, 2);
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), QString("Zelle 5"));
        QCOMPARE(cell->parent(), table);
        QCOMPARE(table->child(5), cell);
        QCOMPARE(table->indexOfChild(cell), 5);
        QCOMPARE(cell->tableCellInterface()->rowIndex(), 1);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), 2);
        QCOMPARE(cell->tableCellInterface()->table(), table);
        // the same object each time, so a screen reader's reference to it stays good
        QCOMPARE(QAccessible::uniqueId(t->cellAt(1, 2)), QAccessible::uniqueId(cell));

        // where it is on screen: the cell's 30 x 30 pixels, found again by a point inside
        const QRect onScreen(host.grid->mapToGlobal(QPoint(2 + 2 * 31, 2 + 31)), QSize(30, 30));
        // Cells begin 2 pixels in and repeat every 31 pixels, so x = 2, y = 1 starts at 2 + 2 * 31
        // = 64 across and 2 + 31 = 33 down inside the grid, then mapped to the screen.
        QCOMPARE(cell->rect(), onScreen);
        QCOMPARE(table->childAt(onScreen.center().x(), onScreen.center().y()), cell);
        // Three pixels past the grid's right edge there is no cell, and the lookup must give null
        // rather than the nearest one.
        const QPoint beyond = host.grid->mapToGlobal(QPoint(host.grid->width() + 3, 10));
        QCOMPARE(table->childAt(beyond.x(), beyond.y()), nullptr);

        // The interface was fetched before this change, so the new name shows that the text is
        // asked for each time and not kept from the first query.
        host.names[5] = "grün";
        QCOMPARE(cell->text(QAccessible::Name), QString("grün"));
    }

    void selectionIsTheCurrentCellOnlyWhenAskedFor() {
        GridHost bar(3, 2, "Farbleiste");
        bar.grid->setSelectionFollowsCurrent(true);
        GridHost face(3, 3, "Fläche 1");
        // The face window is the active one from here on, so the bar's selection is checked while
        // its own window does not have the keyboard.
        QVERIFY(QTest::qWaitForWindowActive(&face.window));
        QAccessibleTableInterface* barTable = Accessible(bar.grid)->tableInterface();
        QAccessibleTableInterface* faceTable = Accessible(face.grid)->tableInterface();

        QCOMPARE(barTable->selectedCellCount(), 1);
        // value(0) gives null on an empty list, so a missing selection fails the comparison
        // instead of reading past the end.
        QCOMPARE(barTable->selectedCells().value(0), barTable->cellAt(0, 0));
        QVERIFY(barTable->cellAt(0, 0)->state().selected);
        QVERIFY(barTable->cellAt(0, 0)->tableCellInterface()->isSelected());

        // The grid takes (x, y) but the table interface takes (row, column), so {2, 1} here is
        // cellAt(1, 2) below.
        bar.grid->setCurrentCell({2, 1});
        QVERIFY(barTable->cellAt(1, 2)->state().selected);
        QVERIFY(!barTable->cellAt(0, 0)->state().selected);
        QCOMPARE(barTable->selectedCells().value(0), barTable->cellAt(1, 2));

        // This grid never had setSelectionFollowsCurrent(true) called, so its cells must not be
        // reported as selected.
        QCOMPARE(faceTable->selectedCellCount(), 0);
        QVERIFY(!faceTable->cellAt(0, 0)->state().selected);
    }

    void focusFollowsTheCurrentCell() {
        GridHost host(3, 3, "Fläche 1");
        QVERIFY(QTest::qWaitForWindowActive(&host.window));
        host.grid->setFocus();
        // Focus can arrive some event loop turns after the request, so the test waits before it
        // reads any cell's state.
        QVERIFY(QTest::qWaitFor([&] { return host.grid->hasFocus(); }));
        QAccessibleInterface* table = Accessible(host.grid);
        QCOMPARE(table->focusChild(), table->child(0));
        QVERIFY(table->child(0)->state().focused);

        QTest::keyClick(host.grid, Qt::Key_Down);
        QTest::keyClick(host.grid, Qt::Key_Right);
        QCOMPARE(host.grid->currentCell(), QPoint(1, 1));
        // Down and Right from (0, 0) lead to x = 1, y = 1, which is child 1 * 3 + 1 = 4.
        QCOMPARE(table->focusChild(), table->child(4));
        QVERIFY(!table->child(0)->state().focused);
        QVERIFY(table->child(4)->state().focused);
        // Focus and selection are separate states: the current cell has the first without the
        // second unless the grid was told otherwise.
        QVERIFY(!table->child(4)->state().selected);
        // the keyboard gone elsewhere, no cell holds the focus
        host.grid->clearFocus();
        QVERIFY(!table->child(4)->state().focused);
        QCOMPARE(table->focusChild(), nullptr);
    }

    // `held` goes out with the key event and `passed` is what the grid's callback must receive.
    // They differ only in the keypad rows, where the keypad flag has to be dropped and Ctrl kept.
    void keysPressTheCurrentCell_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("held");
        QTest::addColumn<Qt::KeyboardModifiers>("passed");
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << Qt::KeyboardModifiers();
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << Qt::KeyboardModifiers();
        QTest::newRow("Shift+Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                     << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Shift+Return") << int(Qt::Key_Return)
                                           << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier)
                                           << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier);
        // the keypad's Enter is an Enter, not a different modifier state
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                      << Qt::KeyboardModifiers();
        QTest::newRow("Ctrl+keypad Enter") << int(Qt::Key_Enter)
                                           << Qt::KeyboardModifiers(Qt::KeypadModifier | Qt::ControlModifier)
                                           << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void keysPressTheCurrentCell() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, held);
        QFETCH(Qt::KeyboardModifiers, passed);
        GridHost host(3, 3, "Fläche 1");
        QVERIFY(QTest::qWaitForWindowActive(&host.window));
        std::vector<std::pair<QPoint, Qt::KeyboardModifiers>> presses;
        // A failing QCOMPARE in here leaves only the lambda, before the press is recorded, so the
        // size check further down fails as well.
        host.grid->onActivateCell = [&](DrawGrid& g, int x, int y, Qt::KeyboardModifiers m) {
            QCOMPARE(&g, host.grid);
            presses.push_back({QPoint(x, y), m});
        };
        host.grid->setFocus();
        // End goes to the last column and Down one row on, giving (2, 1). Using a cell with x and
        // y different, and away from the start, shows swapped or ignored coordinates.
        QTest::keyClick(host.grid, Qt::Key_End);
        QTest::keyClick(host.grid, Qt::Key_Down);
        QTest::keyClick(host.grid, Qt::Key(key), held);
        // The count comes first because presses[0] may not be read when the list is empty. It also
        // proves that End and Down pressed nothing.
        QCOMPARE(presses.size(), std::size_t(1));
        QCOMPARE(presses[0].first, QPoint(2, 1));
        QCOMPARE(presses[0].second, passed);
        QCOMPARE(host.grid->currentCell(), QPoint(2, 1));  // pressing does not move
    }

    void aHeldKeyPressesOnce() {
        GridHost host(3, 3, "Fläche 1");
        int presses = 0;
        host.grid->onActivateCell = [&](DrawGrid&, int, int, Qt::KeyboardModifiers) { ++presses; };
        // Only the press is sent, without a release, so the key counts as held during the loop.
        QTest::sendKeyEvent(QTest::KeyAction::Press, host.grid, Qt::Key_Space, ' ', Qt::NoModifier);
        for (int i = 0; i < 3; ++i) {
            // The last argument marks the event as an auto-repeat. It is built by hand because
            // sendKeyEvent has no parameter for that, and sendEvent delivers it at once, so the
            // count is final after the loop.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
            QApplication::sendEvent(host.grid, &repeat);
        }
        QCOMPARE(presses, 1);
    }

    void withoutAnOwnerSpaceGoesToTheParent() {
        // The colour bar has no press of its own: its keys must stay free for the window.
        struct Parent : QWidget {
            int spaces = 0;
            // Qt offers a key event to the parent widget when the child ignores it, so the count
            // rises only if the grid let the key through.
            void keyPressEvent(QKeyEvent* e) override {
                if (e->key() == Qt::Key_Space) ++spaces;
            }
        } parent;
        // onActivateCell is left unset, which is the case under test. The key is sent straight to
        // the grid, so no focus is needed.
        auto* grid = new DrawGrid(&parent, "colorbar", 3, 2);
        parent.show();
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(parent.spaces, 1);
    }

    void aScreenReadersPressActsOnItsCell() {
        GridHost host(3, 3, "Fläche 4");
        std::vector<QPoint> presses;
        host.grid->onActivateCell = [&](DrawGrid&, int x, int y, Qt::KeyboardModifiers m) {
            // An action carries no keyboard state, so the callback must see empty modifiers.
            QCOMPARE(m, Qt::KeyboardModifiers());
            presses.push_back({x, y});
        };
        // Row 2, column 0 is the cell x = 0, y = 2, which is the order the callback and
        // currentCell() use.
        QAccessibleInterface* cell = Accessible(host.grid)->tableInterface()->cellAt(2, 0);
        QAccessibleActionInterface* actions = cell->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(presses, std::vector<QPoint>{QPoint(0, 2)});
        // The press also moves the current cell there from its start, whereas a key press acts on
        // the cell that is current already.
        QCOMPARE(host.grid->currentCell(), QPoint(0, 2));
    }

    void cellsOfADestroyedGridAreGone() {
        // Held by pointer so that the grid can be destroyed in the middle of the test.
        auto host = std::make_unique<GridHost>(3, 3, "Fläche 5");
        // The id is kept instead of the interface pointer, which would dangle after the reset.
        // Looking an id up again is safe and gives null once its entry has left the cache.
        const QAccessible::Id id = QAccessible::uniqueId(Accessible(host->grid)->child(4));
        QVERIFY(QAccessible::accessibleInterface(id));
        host.reset();
        QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
    }

    void spinFieldIsNamedByItsLabel() {
        QWidget window;
        auto* label = new QLabel("Dimension:", &window);
        auto* spin = new SpinEdit(1, 3, 1, &window);
        spin->move(88, 8);
        // This one call must name both the box and its inner field, and make the field the label's
        // buddy; the checks below cover all three.
        spin->SetLabel(label);
        window.show();

        QAccessibleInterface* box = Accessible(spin);
        QCOMPARE(box->role(), QAccessible::SpinBox);
        QCOMPARE(box->text(QAccessible::Name), QString("Dimension:"));
        // The cast gives both sides of QCOMPARE the same pointer type, which its template needs.
        QCOMPARE(label->buddy(), static_cast<QWidget*>(spin->Editor()));
        QAccessibleInterface* field = Accessible(spin->Editor());
        QCOMPARE(field->role(), QAccessible::EditableText);
        QCOMPARE(field->text(QAccessible::Name), QString("Dimension:"));
        // the label says whom it labels
        bool labels = false;
        // Each pair holds a related interface and the kind of relation. One that leads to the
        // editor is enough, whatever else is listed.
        for (const auto& [other, relation] : Accessible(label)->relations(QAccessible::Labelled))
            labels |= other->object() == spin->Editor();
        QVERIFY(labels);

        QAccessibleInterface* up = Accessible(spin->UpButton());
        QAccessibleInterface* down = Accessible(spin->DownButton());
        QCOMPARE(up->role(), QAccessible::Button);
        QCOMPARE(up->text(QAccessible::Name), QString("höher"));
        QCOMPARE(down->role(), QAccessible::Button);
        QCOMPARE(down->text(QAccessible::Name), QString("tiefer"));
        QCOMPARE(up->parent(), box);

        QAccessibleValueInterface* value = box->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->minimumValue().toInt(), 1);
        QCOMPARE(value->maximumValue().toInt(), 3);
        // One press steps the value from 1 to 2, and the change must show both as a number and as
        // the box's text.
        up->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(value->currentValue().toInt(), 2);
        QCOMPARE(box->text(QAccessible::Value), QString("2"));
        value->setCurrentValue(7);  // pulled into the range like any value set
        // Read from the widget and not through the interface: 7 lies above the maximum of 3, so
        // the field itself must show 3.
        QCOMPARE(spin->Text(), QString("3"));
    }

    // Worked for green: its luminance is 0.7152 * 0.2159 = 0.154, so white gives 1.05 / 0.204 =
    // 5.1 and black 0.204 / 0.05 = 4.1, and white wins. Indexes start at 1 because 0 is the empty
    // sticker, tested on its own below.
    void luminanceAndInk_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("ink");
        // contrast ratios (L1 + 0.05) / (L2 + 0.05) worked out by hand from the palette
        QTest::newRow("green 0,128,0: white 5.1 over black 4.1") << 1 << QColor(Qt::white);
        QTest::newRow("grey 128,128,128: black 5.3 over white 3.9") << 2 << QColor(Qt::black);
        QTest::newRow("yellow: black 19.6") << 3 << QColor(Qt::black);
        QTest::newRow("blue: white 8.6 over black 2.4") << 4 << QColor(Qt::white);
        QTest::newRow("red: black 5.3 over white 4.0") << 5 << QColor(Qt::black);
        QTest::newRow("white: black 21") << 6 << QColor(Qt::black);
    }
    void luminanceAndInk() {
        QFETCH(int, index);
        QFETCH(QColor, ink);
        QCOMPARE(DigitInkOn(StickerColour(index)), ink);
    }

    void luminanceOfKnownColours() {
        QCOMPARE(RelativeLuminance(Qt::black), 0.0);
        QCOMPARE(RelativeLuminance(Qt::white), 1.0);
        // Pure green has a full green channel and nothing else, so only the green weight of the
        // formula is left.
        QVERIFY(qAbs(RelativeLuminance(QColor(0, 255, 0)) - 0.7152) < 1e-9);
        // With equal channels the weights add up to 1, so the result is the linearised channel
        // itself: ((128 / 255 + 0.055) / 1.055) ^ 2.4.
        QVERIFY(qAbs(RelativeLuminance(QColor(128, 128, 128)) - 0.2158605) < 1e-6);  // sRGB 128 is 21.6 % light
    }

    // The same table serves here: the ink expected by contrast is also the ink that must be found
    // in the drawn pixels.
    void digitSitsInTheMiddleOfItsCell_data() { luminanceAndInk_data(); }
    void digitSitsInTheMiddleOfItsCell() {
        QFETCH(int, index);
        QFETCH(QColor, ink);
        const QColor sticker = StickerColour(index);
        QImage image(40, 40, QImage::Format_RGB32);
        // Magenta is none of the stickers in the table, so anything not magenta afterwards was
        // painted. A digit spilling over the cell's edge would push the count above 900.
        image.fill(Qt::magenta);
        const QRect cell(5, 5, 30, 30);
        {
            // The block ends the painter before the image is read.
            QPainter painter(&image);
            painter.fillRect(cell, sticker);
            DrawColourDigit(painter, cell, index);
        }
        // Cut out so that coordinates run from 0 to 29 within the cell, which puts its middle at
        // 14.5.
        const QImage inCell = image.copy(cell);
        const Ink found = InkIn(inCell, sticker, ink);
        QVERIFY2(found.allOneColour, "the digit has pixels other than its ink");
        // Also rules out an empty drawing, for which the one-colour check above would pass.
        QVERIFY2(found.count >= 25, qPrintable(QString("only %1 pixels of ink").arg(found.count)));
        // nothing outside the cell, at least two pixels of margin, centred within a pixel or two
        QCOMPARE(InkIn(image, Qt::magenta, sticker).count, 30 * 30);
        // Pixels 0, 1 and 28, 29 are the margin, so ink may lie from 2 to 27.
        QVERIFY(found.box.left() >= 2 && found.box.top() >= 2 && found.box.right() <= 27 && found.box.bottom() <= 27);
        // QRect::center() rounds to whole pixels: a box from 10 to 19 gives 14, already 0.5 off,
        // and the limit leaves room for that.
        QVERIFY(qAbs(found.box.center().x() - 14.5) <= 2.5);
        QVERIFY(qAbs(found.box.center().y() - 14.5) <= 2.5);
        QVERIFY(found.box.height() >= 12);  // big enough to read
    }

    void digitsDifferInShape() {
        // Each number is written, not the same mark six times.
        std::vector<QImage> shapes;
        for (int index = 1; index <= 6; ++index) {
            const QColor sticker = StickerColour(index);
            QImage image(30, 30, QImage::Format_RGB32);
            image.fill(sticker);
            QPainter painter(&image);
            DrawColourDigit(painter, image.rect(), index);
            // Drawing must be finished before the pixels are read, and here the painter would
            // otherwise live until the end of the loop body.
            painter.end();
            // as a mask: ink wherever the sticker does not show
            QImage mask(30, 30, QImage::Format_RGB32);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x) mask.setPixelColor(x, y, image.pixelColor(x, y) == sticker ? Qt::white : Qt::black);
            // Masks are compared because the images themselves would differ by sticker colour
            // alone. Each new mask is held against all earlier ones, 15 pairs for six digits.
            for (const QImage& other : shapes) QVERIFY(other != mask);
            shapes.push_back(mask);
        }
    }

    void noDigitOnAnEmptySticker() {
        QImage image(30, 30, QImage::Format_RGB32);
        image.fill(StickerColour(0));
        QPainter painter(&image);
        DrawColourDigit(painter, image.rect(), 0);
        painter.end();
        // Any pixel unlike the sticker counts here, whatever its colour; the black passed in
        // affects only the flag, which is not read.
        QCOMPARE(InkIn(image, StickerColour(0), Qt::black).count, 0);
    }
};

// The Q_OBJECT class is defined in this .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestAccessibleWidgets)
#include "tst_accessible_widgets.moc"
