#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays a won and a lost game by keyboard alone and reads the running
program over AT-SPI, as a screen reader does: the tree it can read at each
step, and what it is told (every object that takes the keyboard focus, with
its name, role and description, is what a screen reader announces).

Checks: the window is a frame; the stopwatch a status bar "Stoppuhr" whose
item reads "0,00 s"; the digit fields and marks are named; after a check the marks carry
their meanings, and the next row's first field, where the focus goes, tells
them as the row's result; nothing readable holds the secret until the board
shows it; each picture over the board is announced and hands the focus
back; a new game is told by "Prüfung 1", where the keyboard goes, and a
level switch as a notification; the window is not mirrored by a -reverse
on the command line. (That keys during a picture reach nothing is checked by
the window's own tests, which end the picture when they choose.)

A picture covers the board for three seconds of the program's monotonic
clock, which a busy machine can spend reading the tree once. Under the
legend the game goes on, and the secret is hidden whether the legend is
still up when the reading ends or not. A result picture ends the game, and
the board that comes back shows the secret: so the program's clock is held
still from the keys that end the game until the tree has been read under
the picture (QUIRINDO_HOLD_CLOCK names the file whose existence holds it,
see tests/e2e/HoldClock.cpp), and then goes on. (Those keys reach the
check button directly; F1 presses "Hilfe" as a shortcut, which shows the
button pressed for 100 ms of the same clock before it clicks.)

Every wait is for a condition, bounded in seconds of real time (WAIT), and
generous: a busy machine can be ten times slower than a quiet one.
Prints what was announced. Needs DISPLAY, the session bus with the
accessibility bus started, and the program running with its clock held
through QUIRINDO_HOLD_CLOCK; the calendar clock is frozen, so the secret is
8699.
Usage: atspi.py
"""
import contextlib
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

SECRET = "8699"
ELSEWHERE = "Zahl vorhanden, aber an falscher Stelle"
EXACT = "Zahl gefunden"
ABSENT = "Zahl nicht vorhanden"

WAIT = 60  # seconds for the program to answer a step

announced = []  # (name, role, description) of each object that took the focus
notified = []  # the names of the notifications that appeared


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    print("Announced so far:", file=sys.stderr)
    for entry in announced:
        print("  %r" % (entry,), file=sys.stderr)
    sys.exit(1)


def on_showing(event):
    if event.detail1 == 1 and event.source.get_role_name() == "notification":
        notified.append(event.source.get_name())


def on_focus(event):
    if event.detail1 == 1:
        source = event.source
        announced.append((source.get_name(), source.get_role_name(), source.get_description()))


def wait_for(what, condition, seconds=WAIT):
    """Handles the AT-SPI events that have arrived and tests `condition`,
    until it holds or `seconds` of real time have passed."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        result = condition()
        if result:
            return result
        if time.monotonic() >= end:
            fail("timed out waiting for " + what)
        time.sleep(0.02)  # the next look, not a proof of anything


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "40"] + list(names), check=True)


def nodes(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from nodes(child)


def text_of(node):
    try:
        if "Text" not in node.get_interfaces():
            return ""
        return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
    except GLib.Error:
        return ""


def readable(app):
    """Every text the tree offers: name, description and text of each object."""
    return [(n.get_role_name(), n.get_name(), n.get_description(), text_of(n)) for n in nodes(app)]


def secret_not_readable(app, when):
    """Nothing readable holds the secret."""
    found = [entry for entry in readable(app) if any(SECRET in part for part in entry)]
    if found:
        fail("the secret is readable %s: %r" % (when, found))


@contextlib.contextmanager
def clock_held():
    """The program's monotonic clock stands still inside (its timers wait,
    the picture over the board among them), and goes on afterwards."""
    hold = os.environ["QUIRINDO_HOLD_CLOCK"]
    open(hold, "w").close()
    try:
        yield
    finally:
        os.remove(hold)


def showing(app, name):
    """Whether the picture `name` is on view, after the events that have
    arrived: the program hides the picture in the handler that shows the
    board again, so its news has come before any answer read after it."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)
    return any(n.get_name() == name and n.get_state_set().contains(Atspi.StateType.SHOWING)
               for n in nodes(app) if n.get_role_name() == "image")


def marks(app, row):
    by_place = {n.get_description(): n.get_name() for n in nodes(app) if n.get_role_name() == "image"}
    return [by_place.get("Zeile %d, Stelle %d" % (row, position)) for position in range(1, 5)]


def last_announced():
    return announced[-1] if announced else (None, None, None)


def announced_since(count, name):
    return any(entry[0] == name for entry in announced[count:])


def told(row, meanings):
    """After the check of `row` the focus is on the next row's first field,
    which tells the row's result: the marks' meanings from left to right."""
    expected = ("Zeile %d, Stelle 1" % (row + 1), "Zeile %d: %s" % (row, ", ".join(meanings)))
    wait_for("row %d's result told" % row, lambda: (last_announced()[0], last_announced()[2]) == expected)


def picture(app, trigger, name, focus_after, result=False):
    """The keys `trigger` cover the board with a picture: it is announced,
    and nothing readable holds the secret while it shows (a `result` picture
    is held up by the program's clock, held still, for as long as the
    reading takes); then the focus goes to `focus_after` (a name) and that
    is announced."""
    start = len(announced)
    with clock_held() if result else contextlib.nullcontext():
        keys(*trigger)
        wait_for('"%s" announced' % name, lambda: announced_since(start, name))
        secret_not_readable(app, 'while "%s" shows' % name)
        if result and not showing(app, name):
            fail('"%s" went while the clock was held' % name)
    shown = next(i for i in range(start, len(announced)) if announced[i][0] == name)
    wait_for('"%s" announced after "%s"' % (focus_after, name), lambda: announced_since(shown + 1, focus_after))


def main():
    Atspi.init()
    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    showing = Atspi.EventListener.new(on_showing)
    showing.register("object:state-changed:showing")

    desktop = Atspi.get_desktop(0)

    def find_app():  # the application whose window is the game's
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_child_count() > 0:
                window = app.get_child_at_index(0)
                if window is not None and window.get_name().startswith("Quirindo "):
                    return app
        return None

    app = wait_for("the application on the accessibility bus", find_app)

    # Named controls, nothing mirrored, nothing of the secret.
    def board_ready():
        return any(n.get_name() == "Zeile 5, Stelle 4" for n in nodes(app))

    wait_for("the board in the tree", board_ready)
    fields = sorted(n.get_name() for n in nodes(app) if n.get_role_name() == "combo box")
    expected = sorted("Zeile %d, Stelle %d" % (k, p) for k in range(1, 6) for p in range(1, 5))
    if fields != expected:
        fail("digit fields: %r" % fields)
    ende = next(n for n in nodes(app) if n.get_name() == "ENDE" and n.get_role_name() == "push button")
    window = app.get_child_at_index(0)  # the main window
    if window.get_role_name() != "frame":
        fail("the window is a %s, not a frame" % window.get_role_name())
    stopwatch = [n for n in nodes(app) if n.get_role_name() == "status bar"]
    if [n.get_name() for n in stopwatch] != ["Stoppuhr"] or [text_of(n) for n in nodes(stopwatch[0])][1:] != [
            "0,00 s"]:
        fail("the stopwatch: %r" % [(n.get_role_name(), n.get_name(), text_of(n)) for n in nodes(stopwatch[0])])
    at = ende.get_extents(Atspi.CoordType.SCREEN)
    origin = window.get_extents(Atspi.CoordType.SCREEN)
    if (at.x - origin.x, at.y - origin.y) != (472, 432):
        fail('"ENDE" at %d,%d of the window, not 472,432: mirrored?' % (at.x - origin.x, at.y - origin.y))
    if marks(app, 1) != ["noch nicht geprüft"] * 4:
        fail("marks at start: %r" % marks(app, 1))
    secret_not_readable(app, "at start")

    # Row 1 by keyboard: Tab into each field, the digit over it, Return.
    keys("Tab", "9", "Tab", "8", "Tab", "6", "Tab", "9", "Return")
    wait_for("the marks of row 1", lambda: marks(app, 1) == [ELSEWHERE, ELSEWHERE, ELSEWHERE, EXACT])
    told(1, [ELSEWHERE, ELSEWHERE, ELSEWHERE, EXACT])
    secret_not_readable(app, "after a check")

    # Help with F1 from the field.
    picture(app, ["F1"], "Kleine Legende", "Zeile 2, Stelle 1")
    legend = next(entry for entry in announced if entry[0] == "Kleine Legende")
    if len(legend[2].split("\n")) != 4:
        fail("the legend's lines: %r" % (legend[2],))

    # Row 2 wins: "Richtig", then "Neustart" tells the secret.
    picture(app, ["8", "Tab", "6", "Tab", "9", "Tab", "9", "Return"], "Richtig", "Neustart", result=True)
    wait_for('"Neustart" telling the secret after the win',
             lambda: (last_announced()[0], last_announced()[2]) == ("Neustart", "Gesuchte Zahl: " + SECRET))
    shown = [text_of(n) for n in nodes(app) if n.get_name() == "Gesuchte Zahl"]
    if shown != [SECRET]:
        fail("the secret display after the game: %r" % shown)

    # Space on "Neustart" begins a new game (same second, same secret): the
    # keyboard goes to "Prüfung 1", which tells it. It is lost after five
    # rows: "Falsch !!".
    start = len(announced)
    keys("space")
    wait_for('"Prüfung 1" telling the new game',
             lambda: ("Prüfung 1", "push button", "Neues Spiel, Level Leicht") in announced[start:])
    wait_for("the secret hidden again", lambda: not any(SECRET in str(e) for e in readable(app)))
    keys("Tab")
    guess = ["1", "Tab", "2", "Tab", "3", "Tab", "4", "Return"]
    for row in range(1, 5):
        keys(*guess)
        wait_for("the marks of row %d" % row, lambda: marks(app, row) == [ABSENT] * 4)
        told(row, [ABSENT] * 4)
    picture(app, guess, "Falsch !!", "Neustart", result=True)

    # A new game again; then the level switch (possible before a game's
    # first check), told by the window whatever has the keyboard.
    start = len(announced)
    keys("space")
    wait_for('"Prüfung 1" telling the new game',
             lambda: ("Prüfung 1", "push button", "Neues Spiel, Level Leicht") in announced[start:])
    keys("shift+Tab")  # back to the level button
    wait_for("the level button", lambda: last_announced()[0] == "Schwer")
    keys("space")
    wait_for('"Level Schwer" told', lambda: "Level Schwer" in notified)

    print("PASS: over AT-SPI. Notified: %r. Announced, in order:" % notified)
    for name, role, description in announced:
        print("  %s (%s)%s" % (name, role, ": " + description.replace("\n", " / ") if description else ""))


if __name__ == "__main__":
    main()
