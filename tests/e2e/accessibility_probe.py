#!/usr/bin/python3
"""The running program as a screen reader sees it over AT-SPI: names and roles of every control of the
five windows, the cells' names after painting and after a turn, all driven from the keyboard alone.

Called by accessibility_e2e.sh with the program already running on $DISPLAY and the accessibility bus up.
"""
import argparse
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

COLOURS = ["leer", "grün", "grau", "gelb", "blau", "rot", "weiß"]


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=10.0):
    """probe() until it gives something true; the tree fills and changes a little after each key."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            result = probe()
            if result:
                return result
        except (GLib.GError, RuntimeError, LookupError) as error:  # an object went away or is not there yet
            last = error
        if time.monotonic() > deadline:
            raise Failure(f"{what} (waited {timeout:.0f} s{'; last error: ' + str(last) if last else ''})")
        pump(0.05)


def pump(seconds):
    """Lets GLib deliver AT-SPI events while waiting."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def walk(acc, depth=0):
    yield acc, depth
    if depth < 12:
        for child in children(acc):
            if child is not None:
                yield from walk(child, depth + 1)


def role(acc):
    return acc.getRoleName()


def find(root, role_name, name):
    for acc, _ in walk(root):
        if role(acc) == role_name and acc.name == name:
            return acc
    return None


def describe(acc):
    return f"[{role(acc)}] {acc.name!r}"


class Program:
    def __init__(self, pid, window):
        self.pid = pid
        self.window = window
        self.app = None

    def find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and app.get_process_id() == self.pid:
                self.app = app
                return app
        return None

    def fresh(self):
        # libatspi keeps names it has read; a changed cell must be read anew
        self.app.clear_cache()
        return self.app

    def frame(self, title):
        for child in children(self.fresh()):
            if child is not None and child.name == title and child.getState().contains(pyatspi.STATE_SHOWING):
                return child
        return None

    def keys(self, *keys):
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True)
        subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)

    def frame_shown(self, title):
        return wait_for(f"the window '{title}' in the accessible tree", lambda: self.frame(title))


def windows_titled(title):
    """Ids of the mapped X windows with exactly this title."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                           capture_output=True, text=True)
    return found.stdout.split()


def check_nothing_nameless(frame):
    nameless = []
    for acc, depth in walk(frame):
        r = role(acc)
        if r in ("invalid", "unknown"):
            nameless.append(f"{describe(acc)} has no role")
        elif r != "separator" and not (acc.name or "").strip():
            parent = acc.parent
            nameless.append(f"a {r} in {describe(parent) if parent else '?'}")
    if nameless:
        raise Failure(f"nameless in '{frame.name}': " + "; ".join(nameless))


def expect(frame, wanted):
    missing = [f"[{r}] {n!r}" for r, n in wanted if find(frame, r, n) is None]
    if missing:
        raise Failure(f"not found in '{frame.name}': " + ", ".join(missing))


def table_cells(table):
    t = table.queryTable()
    return [[t.getAccessibleAt(row, column) for column in range(t.nColumns)] for row in range(t.nRows)]


def selected_colours(bar):
    return [c.name for row in table_cells(bar) for c in row if c.getState().contains(pyatspi.STATE_SELECTED)]


def cell_name(program, face, x, y):
    main = program.frame("Vardel Cube")
    table = find(main, "table", f"Fläche {face}")
    return table.queryTable().getAccessibleAt(y, x).name


def expect_cell(program, face, x, y, colour):
    wanted = f"Fläche {face}, Zeile {y + 1}, Spalte {x + 1}: {colour}"
    wait_for(f"Fläche {face} cell ({x}, {y}) named '{wanted}' (it is '{cell_name(program, face, x, y)}')",
             lambda: cell_name(program, face, x, y) == wanted, timeout=5)


def main_window(program):
    main = program.frame_shown("Vardel Cube")
    # the tree is complete once the last face grid has its cells
    wait_for("the six face grids with their cells",
             lambda: all((t := find(main, "table", f"Fläche {f}")) and t.childCount == 9 for f in range(1, 7)))
    for face in range(1, 7):
        table = find(main, "table", f"Fläche {face}")
        t = table.queryTable()
        if (t.nRows, t.nColumns) != (3, 3):
            raise Failure(f"Fläche {face} is {t.nRows} x {t.nColumns}")
        for y, row in enumerate(table_cells(table)):
            for x, cell in enumerate(row):
                if role(cell) != "table cell" or cell.name != f"Fläche {face}, Zeile {y + 1}, Spalte {x + 1}: leer":
                    raise Failure(f"Fläche {face} cell ({x}, {y}) is {describe(cell)}")
    bar = find(main, "table", "Farbleiste")
    if bar is None:
        raise Failure("no table 'Farbleiste'")
    names = [[cell.name for cell in row] for row in table_cells(bar)]
    if names != [["grün, gewählt", "grau", "gelb"], ["blau", "rot", "weiß"]]:
        raise Failure(f"the colour bar's cells are {names}")
    chosen = selected_colours(bar)
    if chosen != ["grün, gewählt"]:
        raise Failure(f"at start the colour bar has {chosen} selected")
    expect(main, [
        ("check box", "Farbe wählen"), ("label", "Bedienungs - Tipps:"), ("label", "Ursprung:"),
        ("menu bar", "Menüleiste"),
        ("menu item", "Würfel"), ("menu item", "Bearbeiten"), ("menu item", "Ansicht"), ("menu item", "Hilfe"),
        ("menu item", "Rückgängig"), ("menu item", "Wiederholen"),
        ("menu item", "leeren"), ("menu item", "auf Standerd setzten"), ("menu item", "Verdrehen Level 1"),
        ("menu item", "Verdrehen Level 2"), ("menu item", "Verdrehen Level 3"), ("menu item", "Speichern"),
        ("menu item", "Öffnen"), ("menu item", "Dreh-Formular einblenden"), ("menu item", "Ereignislog einblenden"),
        ("menu item", "3D Ansicht"), ("menu item", "Farben als Ziffern"), ("menu item", "Über..."),
    ])
    check_nothing_nameless(main)


def tool_windows(program):
    program.keys("ctrl+e")
    turn = program.frame_shown("Dreh-Formular")
    wait_for("the turn dialog's controls", lambda: find(turn, "push button", "Drehen"))
    expect(turn, [("label", "Dimension:"), ("label", "Spalte:"), ("label", "Drehweite:"), ("label", "Drehrichtung:"),
                  ("push button", "Drehen")])
    for label in ("Dimension:", "Spalte:", "Drehweite:", "Drehrichtung:"):
        spin = find(turn, "spin button", label)
        if spin is None:
            raise Failure(f"no spin button named '{label}'")
        inside = sorted(describe(c) for c in children(spin))
        if inside != sorted(["[push button] 'höher'", "[push button] 'tiefer'", f"[text] {label!r}"]):
            raise Failure(f"the spin button '{label}' holds {inside}")
        value = spin.queryValue()
        if value.currentValue != 1:
            raise Failure(f"the spin button '{label}' reads {value.currentValue}")
    check_nothing_nameless(turn)

    program.keys("ctrl+l")
    log = program.frame_shown("Ereignis Log")
    wait_for("the event log's text", lambda: find(log, "text", "Ereignis Log"))
    check_nothing_nameless(log)

    program.keys("ctrl+a")
    view = program.frame_shown("3D Ansicht")
    wait_for("the 3D view's controls", lambda: find(view, "scroll bar", "Z Rotate:"))
    expect(view, [("panel", "Steuerung"), ("scroll bar", "X Rotate:"), ("scroll bar", "Y Rotate:"),
                  ("scroll bar", "Z Rotate:"), ("label", "X Rotate:"), ("label", "Y Rotate:"), ("label", "Z Rotate:"),
                  ("push button", "Reset"), ("push button", "Play/ Pause"), ("check box", "Ursprung Zeigen"),
                  ("check box", "stoppen on mouse up")])
    check_nothing_nameless(view)
    program.keys("ctrl+a")  # hidden again: its timer stops
    wait_for("the 3D view hidden", lambda: program.frame("3D Ansicht") is None)

    # "Über..." from the "Hilfe" menu, chosen as a screen reader chooses it
    main = program.frame("Vardel Cube")
    about_entry = find(main, "menu item", "Über...")
    about_entry.queryAction().doAction(0)
    about = program.frame_shown("Vardel Cube v1.0")
    wait_for("the about window's controls", lambda: find(about, "push button", "Schließen"))
    expect(about, [("label", "Vardel Cube"), ("label", "Version 1.0.0.1"), ("label", "programmiert von:"),
                   ("push button", "Schließen")])
    if not any(role(a) == "image" and a.name for a, _ in walk(about)):
        raise Failure("the about window's picture has no name")
    check_nothing_nameless(about)
    close = find(about, "push button", "Schließen").queryAction()
    close.doAction(0)
    wait_for("the about window closed by its own 'Schließen'", lambda: program.frame("Vardel Cube v1.0") is None)
    # "Farben als Ziffern": a check mark a screen reader can read and set (Qt 6.4 does not say "checkable")
    digits = find(program.frame("Vardel Cube"), "menu item", "Farben als Ziffern")
    checked = lambda: digits.getState().contains(pyatspi.STATE_CHECKED)
    if checked():
        raise Failure("'Farben als Ziffern' is checked at start")
    digits.queryAction().doAction(0)
    wait_for("'Farben als Ziffern' checked", checked)
    digits.queryAction().doAction(0)
    wait_for("'Farben als Ziffern' unchecked again", lambda: not checked())
    program.keys("ctrl+e", "ctrl+l")
    wait_for("the turn dialog and the event log hidden again",
             lambda: program.frame("Dreh-Formular") is None and program.frame("Ereignis Log") is None)


class Events:
    """What the program told screen readers: new names, the focus, the chosen colour."""

    def __init__(self):
        self.names = []
        self.focus = []     # (object, its parent), in order
        self.selected = []  # names of cells that became selected
        self.listener = Atspi.EventListener.new(self.heard)
        for kind in ("object:property-change:accessible-name", "focus:", "object:state-changed:selected"):
            self.listener.register(kind)

    def heard(self, event):
        try:
            source = event.source
            if event.type.startswith("object:property-change"):
                self.names.append(source.get_name())
            elif event.type.startswith("focus"):
                parent = source.get_parent()
                self.focus.append((source.get_name(), parent.get_name() if parent else ""))
            elif event.detail1 == 1:
                self.selected.append(source.get_name())
        except GLib.GError:
            pass

    def expect_name(self, name):
        wait_for(f"a name-change event for '{name}' (heard {self.names[-6:]})", lambda: name in self.names, timeout=5)

    def expect_focus(self, name, parent):
        wait_for(f"the focus on '{name}' in '{parent}' (last heard {self.focus[-3:]})",
                 lambda: self.focus and self.focus[-1] == (name, parent), timeout=5)

    def expect_selected(self, name):
        wait_for(f"'{name}' announced as selected (heard {self.selected})", lambda: name in self.selected, timeout=5)


def painting_and_saving(program, folder):
    events = Events()
    pump(0.3)  # the program learns of the listener through the registry
    # cubes1 holds the focus at start, on its cell (0, 0); the keyboard's moves are followed
    program.keys("4")
    events.expect_selected("blau, gewählt")
    program.keys("Right")
    events.expect_focus("Fläche 1, Zeile 1, Spalte 2: leer", "Fläche 1")
    program.keys("space")
    expect_cell(program, 1, 1, 0, "blau")
    events.expect_name("Fläche 1, Zeile 1, Spalte 2: blau")
    main = program.frame("Vardel Cube")
    bar = find(main, "table", "Farbleiste")
    chosen = selected_colours(bar)
    if chosen != ["blau, gewählt"]:
        raise Failure(f"after the key 4 the colour bar has {chosen} selected")
    # cubes6, four Tabs on; its cell (0, 1) in red with Return
    program.keys("Tab", "Tab", "Tab", "Tab")
    # entering a grid, the reader is told the grid and then the cell the keys are on
    events.expect_focus("Fläche 6, Zeile 1, Spalte 1: leer", "Fläche 6")
    program.keys("5", "Down", "Return")
    expect_cell(program, 6, 0, 1, "rot")
    events.expect_name("Fläche 6, Zeile 2, Spalte 1: rot")

    # saved without a mouse: the net's face 6 is mirrored, so the cell shown left is stored column 3
    path = os.path.join(folder, "gemalt")
    program.keys("ctrl+s")
    saved = path + ".cube"
    # a loaded machine can drop keys that come before the dialog is ready: then they are typed again
    for _ in range(3):
        dialog = wait_for("the save dialog", lambda: windows_titled("Würfel Speichern"))[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", dialog], check=True)
        pump(0.3)
        subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "5", path], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        try:
            wait_for("the save dialog closed", lambda: not windows_titled("Würfel Speichern"), timeout=5)
            break
        except Failure:
            continue
    wait_for(f"{saved} written", lambda: os.path.exists(saved))
    message = "Die Datei [gemalt.cube] wurde erfolgreich gespeichert!"
    wait_for("the success message", lambda: find(program.fresh(), "label", message))
    # its OK is the default button: Return closes it once it has the keyboard
    for _ in range(3):
        for box in [w for w in windows_titled("Vardel Cube") if w != program.window]:
            subprocess.run(["xdotool", "windowfocus", "--sync", box], check=False)
            subprocess.run(["xdotool", "key", "Return"], check=False)
        try:
            wait_for("the success message closed", lambda: not find(program.fresh(), "label", message), timeout=5)
            break
        except Failure:
            continue
    else:
        raise Failure("the success message did not close with Return")
    with open(saved, "rb") as f:
        data = [line for line in f.read().split(b"\r\n") if line.startswith(b"w")][0][1:].decode()
    # face, column, row with the row fastest
    at = lambda face, column, row: data[(face - 1) * 9 + (column - 1) * 3 + (row - 1)]
    if at(1, 2, 1) != "4" or at(6, 3, 2) != "5" or data.count("0") != 52:
        raise Failure(f"the saved stickers are {data}")
    return events


def turning(program, events):
    program.keys("ctrl+d")  # every face its own colour, and turn mode
    expect_cell(program, 1, 0, 0, "grün")
    # back to cubes1 and its top-left cell, whose arrow points up: the column takes face 2's stickers
    program.keys("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "Left", "space")
    for y in range(3):
        expect_cell(program, 1, 0, y, "grau")
    expect_cell(program, 1, 1, 0, "grün")
    for x in range(3):
        expect_cell(program, 5, x, 0, "grün")
    events.expect_name("Fläche 1, Zeile 3, Spalte 1: grau")
    program.keys("ctrl+l")
    log = program.frame_shown("Ereignis Log")
    text = wait_for("the event log's text", lambda: find(log, "text", "Ereignis Log")).queryText()
    lines = text.getText(0, -1).split("\n")
    if "Drehe: Dimension: 3  Spalte: 3  Drehweite: 1  rechts rum" not in lines:
        raise Failure(f"the event log reads {lines}")
    program.keys("ctrl+l")
    # Ctrl turns it back
    program.keys("ctrl+space")
    for y in range(3):
        expect_cell(program, 1, 0, y, "grün")


def move_history(program):
    """The two turns above, as the "Zugfolge" window's history reads them: a read-only text of lines and moves."""
    program.keys("ctrl+t")
    window = program.frame_shown("Zugfolge")
    field = wait_for("the history field", lambda: find(window, "text", "Bisherige Züge"))
    if field.getState().contains(pyatspi.STATE_EDITABLE):
        raise Failure("the history field says it is editable")
    text = field.queryText()
    whole = text.getText(0, -1)
    moves = whole.split(" ")
    if len(moves) != 2 or text.characterCount != len(whole):
        raise Failure(f"the history reads {whole!r}")
    line, line_start, _ = text.getTextAtOffset(1, pyatspi.TEXT_BOUNDARY_LINE_START)
    word, _, _ = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_WORD_START)
    if (line, line_start) != (whole, 0) or word != moves[0] + " ":
        raise Failure(f"the history's line reads {line!r}, its first word {word!r}")
    text.setCaretOffset(len(moves[0]) + 1)
    wait_for("the caret set by the reader", lambda: text.caretOffset == len(moves[0]) + 1)
    program.keys("ctrl+t")
    wait_for("the Zugfolge window hidden", lambda: program.frame("Zugfolge") is None)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--window", required=True)
    parser.add_argument("--folder", required=True)
    args = parser.parse_args()
    Atspi.set_timeout(3000, 10000)
    program = Program(args.pid, args.window)
    started = time.monotonic()
    steps = [("the program on the accessibility bus", lambda: wait_for(
                 "the program on the accessibility bus", program.find_app, timeout=20)),
             ("main window", lambda: main_window(program)),
             ("tool windows", lambda: tool_windows(program))]
    events = None
    try:
        for name, step in steps:
            step()
            print(f"ok   {name} ({time.monotonic() - started:.1f} s)")
        events = painting_and_saving(program, args.folder)
        print(f"ok   painting and saving by keys ({time.monotonic() - started:.1f} s)")
        turning(program, events)
        print(f"ok   turning by keys ({time.monotonic() - started:.1f} s)")
        move_history(program)
        print(f"ok   the moves' history read ({time.monotonic() - started:.1f} s)")
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
