#!/usr/bin/python3
"""What the running program shows over AT-SPI, for smart_cube_e2e.sh.

    smart_cube_probe.py PID log           the event log's lines
    smart_cube_probe.py PID labels TITLE  the texts of the labels in the window TITLE
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402,F401
import pyatspi  # noqa: E402


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def walk(acc, depth=0):
    yield acc
    if depth < 12:
        for child in children(acc):
            if child is not None:
                yield from walk(child, depth + 1)


def frame(pid, title):
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app is not None and app.get_process_id() == pid:
            app.clear_cache()
            for child in children(app):
                if child is not None and child.name == title and child.getState().contains(pyatspi.STATE_SHOWING):
                    return child
    return None


def main():
    pid, what = int(sys.argv[1]), sys.argv[2]
    deadline = time.monotonic() + 20
    while True:
        try:
            if what == "log":
                log = frame(pid, "Ereignis Log")
                text = next(a for a in walk(log) if a.getRoleName() == "text" and a.name == "Ereignis Log")
                print(text.queryText().getText(0, -1))
                return 0
            if what == "labels":
                window = frame(pid, sys.argv[3])
                for a in walk(window):
                    if a.getRoleName() == "label":
                        print(a.name)
                return 0
        except Exception as error:  # the tree is not there yet, or an object went away
            if time.monotonic() > deadline:
                print(f"smart_cube_probe: {error}", file=sys.stderr)
                return 1
            time.sleep(0.1)
    return 2


if __name__ == "__main__":
    sys.exit(main())
