// The scroll bar that draws its picture once for each look it has.
#include "ui/cached_scroll_bar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

void CachedScrollBar::paintEvent(QPaintEvent*) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    const QRect slider = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    const qreal ratio = devicePixelRatioF();
    // Everything the style reads to draw it: the arrows look spent at either end.
    const Key key{size(), slider, static_cast<int>(option.state), static_cast<int>(option.activeSubControls),
                  static_cast<int>(option.orientation), option.sliderValue == option.minimum, option.sliderValue == option.maximum,
                  palette().cacheKey(), style(), ratio, static_cast<int>(option.direction)};
    if (picture_.isNull() || key != key_) {
        picture_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::transparent);
        QPainter into(&picture_);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &into, this);
        key_ = key;
        ++drawCount_;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
}
