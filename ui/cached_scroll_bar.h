// A scroll bar that keeps its last picture and draws it again while its slider stands where it stood.
#pragma once

#include <QImage>
#include <QScrollBar>
#include <tuple>

// A long text field's bar changes its range with every line, but its slider, at its
// smallest length and at the end, looks the same: the style's gradients need not be
// drawn again for it. Anything that changes the picture (size, slider place and
// length, state, hover, palette, style) draws it anew.
class CachedScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit CachedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr) : QScrollBar(orientation, parent) {}

    // How many times the style drew the bar; tests watch the cache with it.
    int drawCount() const { return drawCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    using Key = std::tuple<QSize, QRect, int, int, int, bool, bool, qint64, const void*, qreal, int>;
    Key key_{};
    QImage picture_;
    int drawCount_ = 0;
};
