// Accessible interfaces of DrawGrid (a table whose cells the grid's owner names) and SpinEdit (a spin box).
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QWindow>
#include <mutex>

#include "ui/draw_grid.h"
#include "ui/spin_edit.h"

namespace {

// One cell of a grid. Cells are not widgets: each lives in Qt's accessibility
// cache for as long as its grid's table interface, so its id stays the same.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface, public QAccessibleActionInterface {
public:
    // Here x is the column and y the row. GridTable::cell creates these after checking the range,
    // so the constructor checks nothing itself.
    GridCell(DrawGrid* grid, int x, int y) : grid_(grid), x_(x), y_(y) {}

    // The QPointer clears itself when the grid is destroyed, so a cell still held by then reports
    // itself invalid, and the other methods that touch the grid test the pointer first.
    bool isValid() const override { return !grid_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    // Asking Qt for the grid's interface, rather than keeping a pointer to it, yields the cached
    // one or has Factory build it.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        // Only the name carries text; every other kind, and a cell whose grid is gone, gives an
        // empty string.
        return grid_ && t == QAccessible::Name ? grid_->cellName(x_, y_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!grid_) return {};
        const QRect r = grid_->cellRect(x_, y_);
        // Only the corner is mapped to screen coordinates; the size carries over unchanged.
        return {grid_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!grid_) {
            s.invalid = true;
            return s;
        }
        const bool current = grid_->currentCell() == QPoint(x_, y_);
        s.focusable = grid_->focusPolicy() != Qt::NoFocus;
        // The grid keeps a current cell even while the keyboard is elsewhere, so being current is
        // not enough: the widget must hold the focus too.
        s.focused = current && grid_->hasFocus();
        s.selectable = grid_->selectionFollowsCurrent();
        s.selected = isSelected();
        s.invisible = !grid_->isVisible();
        s.disabled = !grid_->isEnabled();
        return s;
    }

    // With several base classes each interface sits at its own address inside the object. The
    // caller gets a bare void*, so the cast to the exact base has to happen here.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // table cell
    bool isSelected() const override {
        // No selection is stored: where the grid lets selection follow the current cell, that one
        // cell is the selected one, otherwise none is.
        return grid_ && grid_->selectionFollowsCurrent() && grid_->currentCell() == QPoint(x_, y_);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return x_; }
    int rowIndex() const override { return y_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // actions: a screen reader's press does what Space does; focusing moves the keyboard to the cell
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // Both actions move the current cell first. A press then activates it without modifiers and
    // leaves the keyboard focus where it was; only the focus action takes it. Unknown names do
    // nothing.
    void doAction(const QString& name) override {
        if (!grid_) return;
        if (name == setFocusAction()) {
            grid_->setFocus(Qt::OtherFocusReason);
            grid_->setCurrentCell({x_, y_});
        } else if (name == pressAction()) {
            grid_->setCurrentCell({x_, y_});
            grid_->activateCell(x_, y_, Qt::NoModifier);
        }
    }

private:
    QPointer<DrawGrid> grid_;
    int x_;
    int y_;
};

// Presents the grid as a table and makes its cells on demand. Children are numbered row by row:
// with 3 columns, child 7 is column 7 % 3 = 1, row 7 / 3 = 2.
class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridTable(DrawGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // The cells belong to Qt's accessibility cache, not to this object, so they are removed there
    // by id; otherwise they would stay registered after the table is gone.
    ~GridTable() override {
        for (const QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
    }

    DrawGrid* grid() const { return static_cast<DrawGrid*>(widget()); }

    // Returns the same interface for the same cell each time: the first request registers a
    // GridCell and stores its id, later ones look it up. Out-of-range coordinates give null. The
    // key is y * columns + x, so it relies on the column count staying the same while the table
    // lives.
    QAccessibleInterface* cell(int x, int y) const {
        if (x < 0 || y < 0 || x >= grid()->columnCount() || y >= grid()->rowCount()) return nullptr;
        const int index = y * grid()->columnCount() + x;
        auto it = cells_.find(index);
        if (it == cells_.end())
            it = cells_.insert(index, QAccessible::registerAccessibleInterface(new GridCell(grid(), x, y)));
        return QAccessible::accessibleInterface(*it);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return grid()->columnCount() * grid()->rowCount(); }
    QAccessibleInterface* child(int index) const override {
        // This also covers a grid without columns: the child count is then 0, so the division and
        // remainder below are never reached.
        if (index < 0 || index >= childCount()) return nullptr;
        return cell(index % grid()->columnCount(), index / grid()->columnCount());
    }
    // Comparing pointers works because cell() hands out one interface per cell. The search runs
    // through child(), so it registers every cell it passes that did not exist yet.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Qt passes screen coordinates, while the grid's cellAt is given a point with the border
        // width taken off on the left and top.
        const QPoint inside = grid()->mapFromGlobal(QPoint(x, y)) - QPoint(DrawGrid::kBorder, DrawGrid::kBorder);
        const auto at = grid()->cellAt(inside);
        // A point that hits no cell gives null.
        return at ? cell(at->x(), at->y()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        if (!grid()->hasFocus()) return nullptr;
        return cell(grid()->currentCell().x(), grid()->currentCell().y());
    }

    // table
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Qt names the row first, cell() takes the column first, hence the swap.
    QAccessibleInterface* cellAt(int row, int column) const override { return cell(column, row); }
    // Must agree with GridCell::isSelected: one cell where selection follows the current cell,
    // none otherwise.
    int selectedCellCount() const override { return grid()->selectionFollowsCurrent() ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        if (!grid()->selectionFollowsCurrent()) return {};
        return {cell(grid()->currentCell().x(), grid()->currentCell().y())};
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    // Whole rows and columns are never reported as selected, and the requests below to select or
    // unselect them return false.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid()->columnCount(); }
    int rowCount() const override { return grid()->rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Cell key to accessibility id. It is mutable because the const lookups fill it as cells are
    // first asked for.
    mutable QHash<int, QAccessible::Id> cells_;
};

// Offers the spin edit's number through Qt's value interface, so assistive tools can read its
// range and set it.
class SpinBox : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinBox(SpinEdit* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

    SpinEdit* spin() const { return static_cast<SpinEdit*>(widget()); }

    QString text(QAccessible::Text t) const override {
        // The spoken value is the edit's own text; currentValue gives the number separately.
        if (t == QAccessible::Value) return spin()->Text();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return spin()->Value(); }
    // A variant that cannot be converted becomes 0 through toInt before it reaches SetValue.
    void setCurrentValue(const QVariant& value) override { spin()->SetValue(value.toInt()); }
    QVariant maximumValue() const override { return spin()->MaxValue(); }
    QVariant minimumValue() const override { return spin()->MinValue(); }
    QVariant minimumStepSize() const override { return 1; }
};

// Carries a widget's role, and for a widget that acts when clicked its press, as a child the factory finds.
class RoleHook : public QObject {
public:
    // The widget is the QObject parent, which makes it the hook's owner and lets HookOf find the
    // hook among its children.
    RoleHook(QWidget* widget, QAccessible::Role role, std::function<void()> press)
        : QObject(widget), role(role), press(std::move(press)) {}
    const QAccessible::Role role;
    // Empty when the widget only needs a role; WithRole tests this before offering a press.
    const std::function<void()> press;
};

// Takes its role from the hook once, at construction, but looks up the press through the hook at
// each call.
class WithRole : public QAccessibleWidget {
public:
    WithRole(QWidget* widget, RoleHook* hook) : QAccessibleWidget(widget, hook->role), hook_(hook) {}
    QStringList actionNames() const override {
        if (hook_ && hook_->press) return {pressAction()};
        return QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // With a press set, other action names are dropped instead of going to the base class, in
        // line with actionNames, which then lists the press alone.
        if (hook_ && hook_->press) {
            if (name == pressAction()) hook_->press();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    // The widget owns the hook and may delete it first, so the pointer must be able to turn null.
    QPointer<RoleHook> hook_;
};

// A status line: its name is the text it shows, so a screen reader and its review read what a
// sighted user sees (an empty line, like an empty label, is passed over); its description says what
// it is for. No text interface: Orca's flat review places a text by its characters' rectangles, and
// reads a plain name as it is.
class StatusHook : public QObject {
public:
    StatusHook(QLabel* label, QString purpose) : QObject(label), purpose(std::move(purpose)) {}
    const QString purpose;
};

class StatusText : public QAccessibleWidget {
public:
    StatusText(QLabel* label, StatusHook* hook) : QAccessibleWidget(label, QAccessible::StaticText), hook_(hook) {}

    QString text(QAccessible::Text t) const override {
        // Read from the label at each query, so the name follows the text without any update call.
        if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
        if (t == QAccessible::Description) return hook_ ? hook_->purpose : QString();
        return QAccessibleWidget::text(t);
    }

private:
    QPointer<StatusHook> hook_;
};

// Looks at direct children only and returns the first match, so a second hook added to the same
// widget has no effect. RoleHook lacks Q_OBJECT, hence dynamic_cast rather than qobject_cast.
RoleHook* HookOf(QObject* object) {
    for (QObject* child : object->children())
        if (auto* hook = dynamic_cast<RoleHook*>(child)) return hook;
    return nullptr;
}

// The order matters: the factory and the hook must both be in place before the query, because the
// query itself may build the interface through Factory. If that yields a WithRole it stays; an
// older kind is deleted so that the next query builds a new one.
void Hook(QWidget& widget, QAccessible::Role role, std::function<void()> press) {
    InstallAccessibility();
    new RoleHook(&widget, role, std::move(press));
    // An interface made before the hook (a label announces its text as it is made) would hide it.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget); made && !dynamic_cast<WithRole*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// Qt calls this when an object has no cached interface, and takes over what it returns. Role hooks
// are tested first, so they win over a status hook and over the grid and spin box classes.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (object && object->isWidgetType())
        if (RoleHook* hook = HookOf(object)) return new WithRole(static_cast<QWidget*>(object), hook);
    if (auto* label = qobject_cast<QLabel*>(object))
        for (QObject* child : label->children())
            if (auto* hook = dynamic_cast<StatusHook*>(child)) return new StatusText(label, hook);
    if (className == QLatin1String("DrawGrid"))
        if (auto* grid = qobject_cast<DrawGrid*>(object)) return new GridTable(grid);
    if (className == QLatin1String("SpinEdit"))
        if (auto* spin = qobject_cast<SpinEdit*>(object)) return new SpinBox(spin);
    // Null tells Qt to go on looking, so widgets not handled here keep their usual interface.
    return nullptr;
}

}  // namespace

// Each public function that attaches a hook calls this, directly or through Hook; call_once makes
// repeated calls harmless.
void InstallAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&Factory); });
}

// The empty function means role only: WithRole then leaves the actions to the base class.
void SetAccessibleRole(QWidget& widget, QAccessible::Role role) { Hook(widget, role, {}); }

void MakeAccessiblyPressable(QWidget& widget, QAccessible::Role role, std::function<void()> press) {
    Hook(widget, role, std::move(press));
}

// Works like Hook, but the interface to keep is a StatusText. The label owns the new StatusHook.
void MakeStatusText(QLabel& label, const QString& purpose) {
    InstallAccessibility();
    new StatusHook(&label, purpose);
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&label); made && !dynamic_cast<StatusText*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// The name goes on the viewport as well as the field, since the viewport is a widget of its own
// inside the scroll area.
void NameTextField(QAbstractScrollArea& field, const QString& name) {
    field.setAccessibleName(name);
    field.viewport()->setAccessibleName(name);
    field.verticalScrollBar()->setAccessibleName(QString::fromUtf8("Bildlauf senkrecht"));
    field.horizontalScrollBar()->setAccessibleName(QString::fromUtf8("Bildlauf waagerecht"));
    // Qt wraps each scroll bar in an inner container known only by its object name. If the lookup
    // finds none, the naming is skipped.
    if (QWidget* box = field.findChild<QWidget*>("qt_scrollarea_vcontainer"))
        box->setAccessibleName(QString::fromUtf8("Bildlauf senkrecht"));
    if (QWidget* box = field.findChild<QWidget*>("qt_scrollarea_hcontainer"))
        box->setAccessibleName(QString::fromUtf8("Bildlauf waagerecht"));
}
