// The palette's colours as Qt draws them.
#pragma once

#include <QColor>
#include <QString>

#include "core/cube.h"

inline QColor ToQColor(Rgb c) { return {c.red, c.green, c.blue}; }

// The display colour of a sticker's colour index.
inline QColor StickerColour(std::int32_t index) { return ToQColor(ColourOf(index)); }

// The colour's German name as a screen reader says it: 0 "leer", then "grün" .. "weiß".
inline QString ColourName(std::int32_t index) { return QString::fromUtf8(ColourNameOf(index)); }
