// Prints the X server's current cursor: size, hot spot, and how many of its
// pixels are opaque, green (the arrows' fill) and dark (their outline), and a
// hash of the picture that tells different arrows apart.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main(void) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cursor_probe: no display\n");
        return 2;
    }
    int event_base, error_base;
    if (!XFixesQueryExtension(display, &event_base, &error_base)) {
        std::fprintf(stderr, "cursor_probe: no XFIXES\n");
        return 2;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return 2;
    int opaque = 0, green = 0, dark = 0;
    unsigned long long hash = 14695981039346656037ull;
    for (int i = 0; i < image->width * image->height; ++i) {
        const unsigned long p = image->pixels[i];
        hash = (hash ^ (p & 0xffffffffu)) * 1099511628211ull;
        const int a = (p >> 24) & 0xff, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (a < 128) continue;
        ++opaque;
        if (g > 100 && g > r + 40 && g > b + 40) ++green;
        if (r < 80 && g < 80 && b < 80) ++dark;
    }
    std::printf("%d %d %d %d %d %d %d %016llx\n", image->width, image->height, image->xhot, image->yhot, opaque, green,
                dark, hash);
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
