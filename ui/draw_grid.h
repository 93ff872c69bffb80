// An owner-drawn grid of 30 x 30 cells with 1-pixel lines and a 2-pixel sunken border.
#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;

class DrawGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBorder = 2;
    static constexpr int kCell = 30;
    static constexpr int kLine = 1;

    DrawGrid(QWidget* parent, const QString& name, int columns, int rows);

    int columnCount() const { return columns_; }
    int rowCount() const { return rows_; }

    // The cell under a point in client coordinates (inside the border); none outside the cells.
    std::optional<QPoint> cellAt(QPoint client) const;
    // A cell's rectangle in widget coordinates.
    QRect cellRect(int x, int y) const;

    QPoint currentCell() const { return current_; }
    void setCurrentCell(QPoint cell);

    // Redraws one cell now, not at a later paint.
    void repaintCell(int x, int y);

    // How many times the grid has painted itself; tests watch redraws with it.
    int paintCount() const { return paintCount_; }

    std::function<void(DrawGrid&, int x, int y, QPainter&, const QRect&)> onDrawCell;
    // button pressed, buttons held (the pressed one included), modifiers, client point
    std::function<void(DrawGrid&, Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint)> onMouseDown;
    std::function<void(DrawGrid&, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint)> onMouseMove;
    // A key the grid does not move its current cell with; true if the owner took it.
    std::function<bool(DrawGrid&, QKeyEvent&)> onKeyPress;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    QPoint toClient(QPointF widgetPoint) const;

    int columns_;
    int rows_;
    QPoint current_{0, 0};
    int paintCount_ = 0;
};
