// An owner-drawn grid of 30 x 30 cells with 1-pixel lines and a 2-pixel sunken border.
#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

class DrawGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBorder = 2;
    static constexpr int kCell = 30;
    static constexpr int kLine = 1;
    // The focus mark: a frame inside the current cell, this far from its edge, of a white,
    // two black and a white pixel; the cell's middle inside it keeps the cell's colour.
    static constexpr int kFocusInset = 3;
    static void DrawFocusMark(QPainter& painter, const QRect& cell);

    DrawGrid(QWidget* parent, const QString& name, int columns, int rows);

    int columnCount() const { return columns_; }
    int rowCount() const { return rows_; }

    // The cell under a point in client coordinates (inside the border); none outside the cells.
    std::optional<QPoint> cellAt(QPoint client) const;
    // A cell's rectangle in widget coordinates.
    QRect cellRect(int x, int y) const;

    QPoint currentCell() const { return current_; }
    // Off while the grid is drawn into a picture: the focus mark is the window's, not the content's.
    void setFocusMarkShown(bool shown) { focusMarkShown_ = shown; }
    void setCurrentCell(QPoint cell);

    // Redraws one cell now, not at a later paint.
    void repaintCell(int x, int y);

    // How many times the grid has painted itself; tests watch redraws with it.
    int paintCount() const { return paintCount_; }

    // What a screen reader reads for cell (x, y); the grid itself knows nothing of what a cell shows.
    QString cellName(int x, int y) const;
    // The cell the keyboard is on counts as selected (a choice such as the colour bar's),
    // rather than the grid having no selection at all.
    void setSelectionFollowsCurrent(bool on) { selectionFollowsCurrent_ = on; }
    bool selectionFollowsCurrent() const { return selectionFollowsCurrent_; }

    // What Space or Enter on a cell does, for callers other than the key handler (a screen reader's press).
    void activateCell(int x, int y, Qt::KeyboardModifiers modifiers);

    // Tell the accessibility interface that what a cell shows has changed: one cell,
    // or every cell whose name differs from the one last announced (after a change of the whole grid).
    void notifyCellNameChanged(int x, int y);
    void notifyCellNamesChanged();

    std::function<void(DrawGrid&, int x, int y, QPainter&, const QRect&)> onDrawCell;
    std::function<QString(int x, int y)> onCellName;
    // Space, Enter or Return on the current cell, with the modifiers held; the keyboard's press.
    std::function<void(DrawGrid&, int x, int y, Qt::KeyboardModifiers)> onActivateCell;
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
    void announceCurrentCell(QPoint old);

    int columns_;
    int rows_;
    bool focusMarkShown_ = true;
    QPoint current_{0, 0};
    int paintCount_ = 0;
    bool selectionFollowsCurrent_ = false;
    std::vector<QString> announcedNames_;  // by child index y * columns + x
};
