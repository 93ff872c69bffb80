// Whole-process start-up on a real X server: starts a program and prints the
// time from its exec to the first frame the X server has of any of its windows,
// seen through the XDamage extension, then ends the program.
// Usage: first_frame_x11 PROGRAM [ARGS...]   (DISPLAY must be set)
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Windows that cannot be watched (input-only helpers) answer with an error; they never show a frame.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame_x11: cannot open display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_frame_x11: no XDamage extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    // Every new top-level window is watched from its creation, before it can be drawn.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    pid_t child = 0;
    const double start = NowMs();
    if (posix_spawn(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "first_frame_x11: cannot start %s\n", argv[1]);
        return 2;
    }
    double frame = -1;
    const double deadline = start + 20000;
    while (frame < 0 && NowMs() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(display);
            } else if (event.type == damageEvent + XDamageNotify) {
                frame = NowMs();
                break;
            }
        }
        if (frame >= 0) break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            child = 0;
            // It may have drawn and quit: what it sent is still to be read.
            XSync(display, False);
            if (!XPending(display)) break;
            continue;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 5);
    }
    if (child > 0) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    XCloseDisplay(display);
    if (frame < 0) {
        std::fprintf(stderr, "first_frame_x11: no frame from %s\n", argv[1]);
        return 1;
    }
    std::printf("first_frame_ms %.3f\n", frame - start);
    return 0;
}
