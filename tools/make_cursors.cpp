// Draws the six green arrow cursors and writes them as 32 x 32 .cur files.
// Usage: make_cursors <folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 32;
// The arrows are drawn around the point between pixels 15 and 16; the hot spot is the
// pixel just below and right of it.
constexpr double kCentre = 16.0;
constexpr int kHotX = 16, kHotY = 16;

struct Rgba {
    std::uint8_t r, g, b, a;
};
constexpr Rgba kFill{40, 200, 40, 255};    // green, as the file names say
constexpr Rgba kOutline{0, 48, 0, 255};     // dark, so the arrow shows on every sticker colour
constexpr Rgba kClear{0, 0, 0, 0};

using Shape = std::function<bool(double x, double y)>;  // inside test, continuous coordinates

bool InTriangle(double px, double py, double ax, double ay, double bx, double by, double cx, double cy) {
    const auto side = [](double x1, double y1, double x2, double y2, double x, double y) {
        return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
    };
    const double d1 = side(ax, ay, bx, by, px, py), d2 = side(bx, by, cx, cy, px, py), d3 = side(cx, cy, ax, ay, px, py);
    const bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0, hasPos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(hasNeg && hasPos);
}

// Pointing up: a head from y 3 to 15 and a shaft down to y 29, 26 pixels tall around the centre.
bool UpArrow(double x, double y) {
    if (InTriangle(x, y, 16, 3, 5.5, 15, 26.5, 15)) return true;
    return x >= 12 && x <= 20 && y >= 15 && y <= 29;
}

// Turning clockwise as seen: a ring of radius 6..10 round the centre from 150 degrees on
// through the top to 390 degrees (y grows downwards, so growing angles turn clockwise),
// with the head at the end pointing onward.
bool ClockwiseArrow(double x, double y) {
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kStart = 150.0 * kPi / 180.0, kEnd = 390.0 * kPi / 180.0;
    const double dx = x - kCentre, dy = y - kCentre, radius = std::hypot(dx, dy);
    double angle = std::atan2(dy, dx);
    while (angle < kStart) angle += 2 * kPi;
    if (radius >= 6 && radius <= 10 && angle <= kEnd) return true;
    const double cx = std::cos(kEnd), cy = std::sin(kEnd), tx = -cy, ty = cx;  // tangent, onward
    const double ax = kCentre + 8 * cx + 8 * tx, ay = kCentre + 8 * cy + 8 * ty;
    return InTriangle(x, y, kCentre + 2.5 * cx, kCentre + 2.5 * cy, kCentre + 13.5 * cx, kCentre + 13.5 * cy, ax, ay);
}

// The picture, row 0 at the top: fill inside the shape, a dark rim of about 1.5 pixels around it.
std::vector<Rgba> Draw(const Shape& inside) {
    std::vector<bool> in(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) in[y * kSize + x] = inside(x + 0.5, y + 0.5);
    std::vector<Rgba> picture(kSize * kSize, kClear);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (in[y * kSize + x]) {
                picture[y * kSize + x] = kFill;
                continue;
            }
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (dx * dx + dy * dy > 2 || nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) continue;
                    if (in[ny * kSize + nx]) picture[y * kSize + x] = kOutline;
                }
        }
    return picture;
}

void PutWord(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void PutLong(std::string& out, std::uint32_t v) {
    PutWord(out, v & 0xFFFF);
    PutWord(out, v >> 16);
}

// One-image cursor file: directory (type 2, hot spot in the entry), a 32-bit DIB with
// alpha, then the 1-bit AND mask (1 = see-through); both bottom row first.
std::string CursorFile(const std::vector<Rgba>& picture) {
    constexpr std::uint32_t kHeader = 40, kColourBytes = kSize * kSize * 4, kMaskBytes = kSize * (kSize / 8);
    std::string out;
    PutWord(out, 0);  // reserved
    PutWord(out, 2);  // cursor
    PutWord(out, 1);  // one image
    out += static_cast<char>(kSize);
    out += static_cast<char>(kSize);
    out += '\0';  // colour count
    out += '\0';  // reserved
    PutWord(out, kHotX);
    PutWord(out, kHotY);
    PutLong(out, kHeader + kColourBytes + kMaskBytes);
    PutLong(out, 6 + 16);

    PutLong(out, kHeader);
    PutLong(out, kSize);
    PutLong(out, 2 * kSize);  // colour rows and mask rows together
    PutWord(out, 1);          // planes
    PutWord(out, 32);         // bits per pixel
    PutLong(out, 0);          // no compression
    PutLong(out, kColourBytes + kMaskBytes);
    for (int i = 0; i < 4; ++i) PutLong(out, 0);

    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; ++x) {
            const Rgba& p = picture[y * kSize + x];
            out += static_cast<char>(p.b);
            out += static_cast<char>(p.g);
            out += static_cast<char>(p.r);
            out += static_cast<char>(p.a);
        }
    for (int y = kSize - 1; y >= 0; --y)
        for (int byte = 0; byte < kSize / 8; ++byte) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (picture[y * kSize + byte * 8 + bit].a == 0) bits |= 0x80u >> bit;
            out += static_cast<char>(bits);
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // Every arrow is the up arrow or the clockwise arrow seen turned or mirrored.
    const double m = 2 * kCentre;
    const struct {
        const char* name;
        Shape shape;
    } arrows[]{
        {"up", [](double x, double y) { return UpArrow(x, y); }},
        {"down", [m](double x, double y) { return UpArrow(x, m - y); }},
        {"left", [](double x, double y) { return UpArrow(y, x); }},
        {"right", [m](double x, double y) { return UpArrow(y, m - x); }},
        {"tr", [](double x, double y) { return ClockwiseArrow(x, y); }},
        {"tl", [m](double x, double y) { return ClockwiseArrow(m - x, y); }},
    };
    for (const auto& arrow : arrows) {
        const std::string path = folder + "/" + arrow.name + "_gn.cur";
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << CursorFile(Draw(arrow.shape));
        if (!file.flush()) {
            std::fprintf(stderr, "make_cursors: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
