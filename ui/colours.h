// The palette's colours as Qt draws them.
#pragma once

#include <QColor>

#include "core/cube.h"

inline QColor ToQColor(Rgb c) { return {c.red, c.green, c.blue}; }

// The display colour of a sticker's colour index.
inline QColor StickerColour(std::int32_t index) { return ToQColor(ColourOf(index)); }
