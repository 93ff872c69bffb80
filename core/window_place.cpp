// The new window tries the corners the screen and the open windows offer and keeps the one that covers least.
#include "core/window_place.h"

#include <algorithm>
#include <tuple>

long long SharedPixels(const Area& a, const Area& b) {
    const long long w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const long long h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

namespace {

int KeepWithin(int at, int size, int from, int length) {
    if (at + size > from + length) at = from + length - size;
    return std::max(at, from);
}

}  // namespace

Spot KeepOnScreen(const Area& window, const Area& screen) {
    return {KeepWithin(window.x, window.width, screen.x, screen.width),
            KeepWithin(window.y, window.height, screen.y, screen.height)};
}

Spot PlaceWindow(const PlaceAmong& r) {
    // An optimal place has each edge against the screen's edge or a window's
    // edge, or lies at the wanted place along that axis; these are all the
    // places worth trying.
    std::vector<int> xs{r.wanted.x, r.screen.x, r.screen.right() - r.width};
    std::vector<int> ys{r.wanted.y, r.screen.y, r.screen.bottom() - r.height};
    std::vector<Area> others = r.shown;
    if (r.keepFree) others.push_back(*r.keepFree);
    for (const Area& a : others) {
        xs.insert(xs.end(), {a.right(), a.x - r.width, a.x, a.right() - r.width});
        ys.insert(ys.end(), {a.bottom(), a.y - r.height, a.y, a.bottom() - r.height});
    }
    using Cost = std::tuple<long long, long long, long long>;  // kept free, others, distance
    std::optional<Cost> best;
    Spot chosen = KeepOnScreen({r.wanted.x, r.wanted.y, r.width, r.height}, r.screen);
    for (const int x0 : xs) {
        for (const int y0 : ys) {
            const Spot at = KeepOnScreen({x0, y0, r.width, r.height}, r.screen);
            const Area place{at.x, at.y, r.width, r.height};
            long long covered = 0;
            for (const Area& a : r.shown) covered += SharedPixels(place, a);
            const long long dx = at.x - r.wanted.x;
            const long long dy = at.y - r.wanted.y;
            const Cost cost{r.keepFree ? SharedPixels(place, *r.keepFree) : 0, covered, dx * dx + dy * dy};
            if (!best || cost < *best) {
                best = cost;
                chosen = at;
            }
        }
    }
    return chosen;
}
