// The grid draws its border and lines; each cell's content comes from onDrawCell.
#include "ui/draw_grid.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/accessibility.h"
#include "ui/error_box.h"

DrawGrid::DrawGrid(QWidget* parent, const QString& name, int columns, int rows)
    : QWidget(parent), columns_(columns), rows_(rows) {
    setObjectName(name);
    setFixedSize(2 * kBorder + columns * (kCell + kLine), 2 * kBorder + rows * (kCell + kLine));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallAccessibility();
}

std::optional<QPoint> DrawGrid::cellAt(QPoint client) const {
    if (client.x() < 0 || client.y() < 0) return std::nullopt;
    const int x = client.x() / (kCell + kLine), y = client.y() / (kCell + kLine);
    if (x >= columns_ || y >= rows_) return std::nullopt;
    return QPoint(x, y);
}

QRect DrawGrid::cellRect(int x, int y) const {
    return {kBorder + x * (kCell + kLine), kBorder + y * (kCell + kLine), kCell, kCell};
}

void DrawGrid::setCurrentCell(QPoint cell) {
    if (cell == current_) return;
    const QPoint old = current_;
    current_ = cell;
    repaintCell(old.x(), old.y());
    repaintCell(cell.x(), cell.y());
    // A grid whose current cell is its choice names the chosen cell so: both names change.
    if (selectionFollowsCurrent_) notifyCellNamesChanged();
    announceCurrentCell(old);
}

QString DrawGrid::cellName(int x, int y) const { return onCellName ? onCellName(x, y) : QString(); }

void DrawGrid::activateCell(int x, int y, Qt::KeyboardModifiers modifiers) {
    if (onActivateCell) RunGuarded([&] { onActivateCell(*this, x, y, modifiers); });
}

void DrawGrid::notifyCellNameChanged(int x, int y) {
    if (!QAccessible::isActive()) return;
    const int index = y * columns_ + x;
    announcedNames_.resize(static_cast<std::size_t>(columns_ * rows_));
    announcedNames_[static_cast<std::size_t>(index)] = cellName(x, y);
    QAccessibleEvent event(this, QAccessible::NameChanged);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

void DrawGrid::notifyCellNamesChanged() {
    if (!QAccessible::isActive()) return;
    announcedNames_.resize(static_cast<std::size_t>(columns_ * rows_));
    // A turn changes a few cells of a face; telling only those keeps a screen reader from reading all nine.
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < columns_; ++x)
            if (cellName(x, y) != announcedNames_[static_cast<std::size_t>(y * columns_ + x)]) notifyCellNameChanged(x, y);
}

void DrawGrid::announceCurrentCell(QPoint old) {
    if (!QAccessible::isActive()) return;
    const int before = old.y() * columns_ + old.x(), now = current_.y() * columns_ + current_.x();
    if (selectionFollowsCurrent_) {
        QAccessible::State selected;
        selected.selected = true;
        QAccessibleStateChangeEvent left(this, selected);
        left.setChild(before);
        QAccessible::updateAccessibility(&left);
        QAccessibleStateChangeEvent entered(this, selected);
        entered.setChild(now);
        QAccessible::updateAccessibility(&entered);
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(now);
        QAccessible::updateAccessibility(&selection);
    }
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(now);
        QAccessible::updateAccessibility(&focus);
    }
}

void DrawGrid::DrawFocusMark(QPainter& painter, const QRect& cell) {
    // Black between white: one of the two stands out from any colour (at least 4.5:1), and the
    // pair from each other. It leaves the cell's edge free for a mark of the cell's own (the
    // colour bar's chosen colour) and its centre showing the true colour.
    const auto ring = [&](int inset, int width, const QColor& colour) {
        const QRect outer = cell.adjusted(inset, inset, -inset, -inset);
        painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), colour);
        painter.fillRect(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width), colour);
        painter.fillRect(QRect(outer.left(), outer.top(), width, outer.height()), colour);
        painter.fillRect(QRect(outer.right() - width + 1, outer.top(), width, outer.height()), colour);
    };
    ring(kFocusInset, 4, Qt::white);
    ring(kFocusInset + 1, 2, Qt::black);
}

void DrawGrid::repaintCell(int x, int y) { repaint(cellRect(x, y)); }

QPoint DrawGrid::toClient(QPointF p) const {
    return {static_cast<int>(std::floor(p.x())) - kBorder, static_cast<int>(std::floor(p.y())) - kBorder};
}

void DrawGrid::paintEvent(QPaintEvent* event) {
    ++paintCount_;
    QPainter painter(this);
    const QPalette& pal = palette();
    const int w = width(), h = height();

    // sunken border: shadow and dark shadow on top and left, highlight and face on bottom and right.
    // One-pixel rectangles rather than lines: the same pixels, and Qt's line drawing took
    // more than half of a grid's paint.
    const auto line = [&](QRect r, QPalette::ColorRole role) { painter.fillRect(r, pal.color(role)); };
    line({0, 0, w - 1, 1}, QPalette::Mid);
    line({0, 0, 1, h - 1}, QPalette::Mid);
    line({0, h - 1, w, 1}, QPalette::Light);
    line({w - 1, 0, 1, h}, QPalette::Light);
    line({1, 1, w - 3, 1}, QPalette::Shadow);
    line({1, 1, 1, h - 3}, QPalette::Shadow);
    line({1, h - 2, w - 2, 1}, QPalette::Button);
    line({w - 2, 1, 1, h - 2}, QPalette::Button);

    // The lines after each column and row; the cells cover the rest, so it is not filled twice.
    const QColor lines = pal.color(QPalette::Button);
    for (int x = 0; x < columns_; ++x) painter.fillRect(QRect(kBorder + x * (kCell + kLine) + kCell, kBorder, kLine, h - 2 * kBorder), lines);
    for (int y = 0; y < rows_; ++y) painter.fillRect(QRect(kBorder, kBorder + y * (kCell + kLine) + kCell, w - 2 * kBorder, kLine), lines);

    for (int x = 0; x < columns_; ++x)
        for (int y = 0; y < rows_; ++y) {
            const QRect r = cellRect(x, y);
            if (!event->region().intersects(r)) continue;
            if (onDrawCell)
                onDrawCell(*this, x, y, painter, r);
            else
                painter.fillRect(r, lines);
            if (focusMarkShown_ && hasFocus() && QPoint(x, y) == current_) DrawFocusMark(painter, r);
        }
}

void DrawGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint client = toClient(event->position());
    if (event->button() == Qt::LeftButton)
        if (const auto cell = cellAt(client)) setCurrentCell(*cell);
    if (onMouseDown)
        RunGuarded([&] { onMouseDown(*this, event->button(), event->buttons(), event->modifiers(), client); });
}

void DrawGrid::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove)
        RunGuarded([&] { onMouseMove(*this, event->buttons(), event->modifiers(), toClient(event->position())); });
}

void DrawGrid::keyPressEvent(QKeyEvent* event) {
    QPoint c = current_;
    switch (event->key()) {
        case Qt::Key_Left: c.rx() = std::max(0, c.x() - 1); break;
        case Qt::Key_Right: c.rx() = std::min(columns_ - 1, c.x() + 1); break;
        case Qt::Key_Up: c.ry() = std::max(0, c.y() - 1); break;
        case Qt::Key_Down: c.ry() = std::min(rows_ - 1, c.y() + 1); break;
        case Qt::Key_Home: c.rx() = 0; break;
        case Qt::Key_End: c.rx() = columns_ - 1; break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!onActivateCell) {
                QWidget::keyPressEvent(event);
                return;
            }
            // A held key repeats; a held mouse button does not, and neither should a turn.
            if (!event->isAutoRepeat()) activateCell(c.x(), c.y(), event->modifiers() & ~Qt::KeypadModifier);
            return;
        default:
            if (onKeyPress && onKeyPress(*this, *event)) return;
            QWidget::keyPressEvent(event);
            return;
    }
    setCurrentCell(c);
}

void DrawGrid::focusInEvent(QFocusEvent*) {
    repaintCell(current_.x(), current_.y());
    // Qt announces the grid once this handler is done; a screen reader wants the cell the keys
    // are on after that, so the cell is announced from the event loop.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!hasFocus()) return;
                QAccessibleEvent focus(this, QAccessible::Focus);
                focus.setChild(current_.y() * columns_ + current_.x());
                QAccessible::updateAccessibility(&focus);
            },
            Qt::QueuedConnection);
}
void DrawGrid::focusOutEvent(QFocusEvent*) { repaintCell(current_.x(), current_.y()); }
