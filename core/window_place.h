// Where a new window goes among the program's open windows: a rule on rectangles only.
#pragma once

#include <optional>
#include <vector>

// A rectangle in screen pixels: left, top, width, height.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }    // one past the last column
    int bottom() const { return y + height; }  // one past the last row
    bool operator==(const Area&) const = default;
};

struct Spot {
    int x = 0;
    int y = 0;
    bool operator==(const Spot&) const = default;
};

// The pixels two areas share.
long long SharedPixels(const Area& a, const Area& b);

// The least move that brings a window of frame `window` wholly onto `screen`;
// a window larger than the screen keeps its top-left corner on it.
Spot KeepOnScreen(const Area& window, const Area& screen);

struct PlaceAmong {
    Area screen;              // where windows may lie (the screen less its panels)
    int width = 0;            // the new window's outer frame
    int height = 0;
    std::vector<Area> shown;  // the program's windows on screen now, outer frames
    std::optional<Area> keepFree;  // what is never covered while any other place is left (the net)
    Spot wanted;              // where the window would go on an empty screen
};

// The top-left corner of the new window: wholly on the screen, covering no
// shown window where that can be, nearest the wanted place among such places.
// Where every place covers something it covers as few pixels as can be, and
// the kept-free area goes before the others: it is covered only when no
// place on the screen leaves it free, and then as little as can be.
Spot PlaceWindow(const PlaceAmong& request);
