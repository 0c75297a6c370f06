#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays a lost game on the hard level and a won game on the easy level by
keyboard alone with Orca running and checks what Orca says, read from its
debug output (ORCA_LOG):

- entering a digit field speaks its name, its role and its digit, once,
  and nothing of the field's selection;
- after a check the next field tells the row's marks; flat review reads a
  checked row (four digits and four marks) after later rows were checked;
- Orca's title command reads the window's caption, its status bar command
  reads the stopwatch ("Stoppuhr" and its reading), and the reading is
  never spoken unasked;
- after each game "Neustart" is spoken with the secret (Orca may skip the
  three-second picture "Richtig" or "Falsch !!" when it is busy: it drops
  news of a picture that has gone by the time it gets to it);
- flat review and the status bar command work after a picture has
  covered the board (the first time Orca reads most controls);
- F2 speaks "Neues Spiel" with the level, a level switch "Level Schwer"
  or "Level Leicht";
- the secret is never spoken before its game ends.

With ORCA_RESTART=1, Orca is ended and started again after row 1 of the
first game: this script prints "restart Orca" and reads the new Orca's debug
file from its input (orca.sh does the restart); the new Orca must present
the field that has the keyboard without a key pressed.

Every wait is for an utterance, bounded in seconds of real time (WAIT). The
clock is frozen, so the secret is 8699. Prints the utterances of the steps
that the report quotes. Usage: orca-play.py
"""
import os
import re
import subprocess
import sys
import time

SECRET = "8699"
WAIT = 60  # seconds for Orca to speak after a step
ELSEWHERE = "Zahl vorhanden, aber an falscher Stelle"
EXACT = "Zahl gefunden"
ABSENT = "Zahl nicht vorhanden"
UNCHECKED = "noch nicht geprüft"
READING = re.compile(r"\d+,\d\d s")
KEY_ECHO = re.compile(r"(Tab|Umschalt links|Enter|\d) ")

log = os.environ["ORCA_LOG"]  # the running Orca's debug file
UTTERANCE = re.compile(r"^\S+ - SPEECH OUTPUT: '(.*?)'\s*(?:\{.*|\[.*|voice=.*)?$")

spoken = []  # every utterance so far, in order
steps = []  # (what was done, the utterances it brought), for the report
_read = 0  # characters of the log read so far


def read_log():
    """Adds the utterances Orca has written since the last look. An
    utterance that spans lines (a text with line breaks) counts by its
    first line."""
    global _read
    with open(log, encoding="utf-8", errors="replace") as debug:
        debug.seek(_read)
        text = debug.read()
    complete = text[: text.rfind("\n") + 1]
    _read += len(complete.encode("utf-8", errors="replace"))
    for line in complete.splitlines():
        match = UTTERANCE.match(line)
        if match:
            spoken.append(match.group(1))
        elif " - SPEECH OUTPUT: '" in line:
            spoken.append(line.split(" - SPEECH OUTPUT: '", 1)[1])


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    print("Spoken so far:", file=sys.stderr)
    for utterance in spoken:
        print("  %r" % utterance, file=sys.stderr)
    sys.exit(1)


def wait_for(what, condition, since):
    """Waits until `condition(utterances since index since)` holds."""
    end = time.monotonic() + WAIT
    while True:
        read_log()
        result = condition(spoken[since:])
        if result:
            return result
        if time.monotonic() >= end:
            fail("timed out waiting for " + what)
        time.sleep(0.05)  # the next look, not a proof of anything


def said(text, since):
    """The index (in `spoken`) of the first utterance from `since` on that
    is `text` (with or without Orca's closing full stop)."""
    return wait_for(repr(text), lambda new: next((since + i + 1 for i, u in enumerate(new) if u.rstrip(".") == text.rstrip(".")), None), since) - 1


def said_matching(pattern, since):
    regex = re.compile(pattern)
    return wait_for(pattern, lambda new: next((since + i + 1 for i, u in enumerate(new) if regex.search(u)), None), since) - 1


def keys(*names):
    """Sends keys; returns the index of the next utterance."""
    read_log()
    mark = len(spoken)
    subprocess.run(["xdotool", "key", "--delay", "60"] + list(names), check=True)
    return mark


def step(what, first, last):
    steps.append((what, spoken[first:last + 1]))


def restart_orca():
    """Has orca.sh end Orca and start it again; then reads the new Orca's
    debug file. Returns the index of its first utterance."""
    global log, _read
    read_log()
    print("restart Orca", flush=True)
    log = sys.stdin.readline().strip()
    if not log:
        fail("orca.sh did not start Orca again")
    _read = 0
    return len(spoken)


def enter_field(row, position, mark):
    """After Tab into a field: its name and role, then its digit, once, and
    no word of a selection."""
    at = said("Zeile %d, Stelle %d Kombinationsfeld" % (row, position), mark)
    digit = wait_for("the digit after the field's name", lambda new: new[0] if new else None, at + 1)
    if not re.fullmatch(r"\d\.?", digit):
        fail("after the field's name came %r, not its digit" % digit)
    for utterance in spoken[mark:at]:
        if not KEY_ECHO.fullmatch(utterance):  # Orca names the keys pressed
            fail("before the field's name came %r" % utterance)
    return at


def guess(row, digits, first_by_tab):
    """Types a guess into `row`, the keyboard at its first field (or, with
    first_by_tab, one Tab before it), and presses Return."""
    for position, digit in enumerate(digits, start=1):
        if position > 1 or first_by_tab:
            enter_field(row, position, keys("Tab"))
        keys(digit)
    return keys("Return")


def result_told(row, marks, mark):
    """The next row's first field, with the row's result."""
    result = "Zeile %d: %s" % (row, ", ".join(marks))
    at = said(result, mark)
    if not any(u.startswith("Zeile %d, Stelle 1 Kombinationsfeld" % (row + 1)) for u in spoken[mark:at]):
        fail("the result of row %d came without the next field" % row)
    return at


def game_over(mark):
    """After the last check of a game: "Neustart" with the secret, where the
    keyboard goes once the picture over the board has gone. Returns the
    index of the first utterance of the game's end."""
    at = said("Gesuchte Zahl: %s" % SECRET, mark)
    if not any(u.startswith("Neustart Druckknopf") for u in spoken[mark:at]):
        fail('the secret came without "Neustart"')
    ended = next((i for i in range(mark, at) if re.match(r"(Richtig|Falsch !!) Bild", spoken[i])), at - 1)
    step("the game's end", ended, at)
    return ended


def main():
    read_log()
    start = said("Prüfung 1 Druckknopf", 0)
    step("at the start", 0, start)

    # The window's title (Insert+KP_Enter).
    mark = keys("Insert+KP_Enter")
    at = said_matching(r"^Quirindo\s+Marlwick$", mark)
    step("title", mark, at)

    # The level switch before any game: "Level Schwer".
    mark = keys("shift+Tab")
    said("Schwer Druckknopf", mark)
    mark = keys("space")
    at = said_matching(r"Level Schwer\.?$", mark)
    step("level switch", mark, at)

    # Game 1 (hard), lost after three rows. Row 1: 9869.
    mark = keys("Tab")
    said("Prüfung 1 Druckknopf", mark)
    mark = guess(1, "9869", first_by_tab=True)
    step("entering a field", mark - 6, mark - 1)
    at = result_told(1, [ELSEWHERE, ELSEWHERE, ELSEWHERE, EXACT], mark)
    step("row 1 checked", mark, at)
    if os.environ.get("ORCA_RESTART") == "1":
        mark = restart_orca()
        at = said("Zeile 2, Stelle 1 Kombinationsfeld", mark)
        wait_for("the field's digit", lambda new: new[0] if new else None, at + 1)
        step("Orca started again", mark, at + 1)
    mark = guess(2, "1234", first_by_tab=False)
    result_told(2, [ABSENT] * 4, mark)
    mark = guess(3, "1234", first_by_tab=False)
    game1_end = game_over(mark)

    # F2: a new game, told by "Prüfung 1" with the level.
    restart = keys("F2")
    at = said("Neues Spiel, Level Schwer", restart)
    if not any(u.startswith("Prüfung 1 Druckknopf") for u in spoken[restart:at]):
        fail('the new game came without "Prüfung 1"')
    step("restart (F2)", restart, at)

    # Back to the easy level: "Level Leicht".
    mark = keys("shift+Tab")
    said("Leicht Druckknopf", mark)
    mark = keys("space")
    at = said_matching(r"Level Leicht\.?$", mark)
    step("level switch back", mark, at)

    # Game 2 (easy), won in row 4; a picture has covered the board before.
    mark = keys("Tab")
    said("Prüfung 1 Druckknopf", mark)
    mark = guess(1, "9869", first_by_tab=True)
    result_told(1, [ELSEWHERE, ELSEWHERE, ELSEWHERE, EXACT], mark)
    mark = guess(2, "1234", first_by_tab=False)
    result_told(2, [ABSENT] * 4, mark)
    mark = guess(3, "9000", first_by_tab=False)
    result_told(3, [ELSEWHERE, ABSENT, ABSENT, ABSENT], mark)

    # Flat review of row 1 from row 4: the current line, then three lines down.
    mark = keys("KP_Up")
    said_matching(r"^0 0 0 0 Prüfung 4", mark)
    mark = keys("KP_Page_Up")
    said_matching(r"^9 0 0 0 Prüfung 3", mark)
    mark = keys("KP_Page_Up")
    said_matching(r"^1 2 3 4 Prüfung 2", mark)
    mark = keys("KP_Page_Up")
    row1 = "9 8 6 9 Prüfung 1 %s %s %s %s" % (ELSEWHERE, ELSEWHERE, ELSEWHERE, EXACT)
    at = said(row1, mark)
    step("flat review of row 1 after row 3", mark, at)

    # The stopwatch on request: Orca's status bar command (Insert+KP_Enter twice).
    mark = keys("Insert+KP_Enter", "Insert+KP_Enter")
    at = said("Stoppuhr Statusleiste", mark)
    reading = wait_for("the stopwatch's reading", lambda new: new[0] if new else None, at + 1)
    if not READING.fullmatch(reading.rstrip(".")) or reading.startswith("0,00"):
        fail("the status bar command read %r, not a running stopwatch" % reading)
    step("the stopwatch on request", mark, at + 1)

    # Row 4 wins. The keyboard is still in row 4's first field.
    mark = guess(4, SECRET, first_by_tab=False)
    game2_end = game_over(mark)

    # Over the whole session: the secret only after each game's end; the
    # stopwatch's reading only on request; no word of a field's selection.
    read_log()
    for i, utterance in enumerate(spoken):
        if SECRET in utterance and not (game1_end <= i < restart or i >= game2_end):
            fail("the secret was spoken before its game ended: %r" % utterance)
        if READING.search(utterance) and not spoken[i - 1].startswith("Stoppuhr Statusleiste"):
            fail("the stopwatch was spoken unasked: %r" % utterance)
        if "ausgewählt" in utterance or "Auswahl" in utterance:
            fail("a field's selection was spoken: %r" % utterance)

    print("PASS: Orca spoke, at the steps:")
    for what, utterances in steps:
        print("  %s: %s" % (what, " | ".join(utterances)))


if __name__ == "__main__":
    main()
