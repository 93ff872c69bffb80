// The grid draws its border and lines; each cell's content comes from onDrawCell.
#include "ui/draw_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "ui/error_box.h"

DrawGrid::DrawGrid(QWidget* parent, const QString& name, int columns, int rows)
    : QWidget(parent), columns_(columns), rows_(rows) {
    setObjectName(name);
    setFixedSize(2 * kBorder + columns * (kCell + kLine), 2 * kBorder + rows * (kCell + kLine));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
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

    // sunken border: shadow and dark shadow on top and left, highlight and face on bottom and right
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawLine(0, 0, w - 2, 0);
    painter.drawLine(0, 0, 0, h - 2);
    painter.setPen(pal.color(QPalette::Light));
    painter.drawLine(0, h - 1, w - 1, h - 1);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.setPen(pal.color(QPalette::Shadow));
    painter.drawLine(1, 1, w - 3, 1);
    painter.drawLine(1, 1, 1, h - 3);
    painter.setPen(pal.color(QPalette::Button));
    painter.drawLine(1, h - 2, w - 2, h - 2);
    painter.drawLine(w - 2, 1, w - 2, h - 2);

    // the lines after each column and row
    painter.fillRect(QRect(kBorder, kBorder, w - 2 * kBorder, h - 2 * kBorder), pal.color(QPalette::Button));

    for (int x = 0; x < columns_; ++x)
        for (int y = 0; y < rows_; ++y) {
            const QRect r = cellRect(x, y);
            if (!event->region().intersects(r)) continue;
            if (onDrawCell) onDrawCell(*this, x, y, painter, r);
            if (hasFocus() && QPoint(x, y) == current_) {
                QStyleOptionFocusRect option;
                option.initFrom(this);
                option.rect = r;
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
            }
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
        default:
            if (onKeyPress && onKeyPress(*this, *event)) return;
            QWidget::keyPressEvent(event);
            return;
    }
    setCurrentCell(c);
}

void DrawGrid::focusInEvent(QFocusEvent*) { repaintCell(current_.x(), current_.y()); }
void DrawGrid::focusOutEvent(QFocusEvent*) { repaintCell(current_.x(), current_.y()); }
