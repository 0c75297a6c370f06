#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for a screen reader, over AT-SPI: it listens for focus events,
as a screen reader does (and as makes Qt put its own key filter in place),
and registers a synchronous key listener with the registry (for keys
without a modifier and with Shift), which answers each key after
--answer-after seconds, taking (consuming) the presses of the key named in
--take, counted from 1, and their releases, and leaving every other key to
the program. With --focus-only it registers no key listener, as a client
that reads the program but not its keys.

Writes to REPORT, line by line: "registered" once it listens, then
"<press|release> <key name> <taken|left>" for each key it has answered.
Runs until it is ended (SIGTERM).
Usage: key-listener.py [--answer-after SECONDS] [--take NAME:N[,N...]] [--focus-only] REPORT
"""
import argparse
import signal
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PRESSED = Atspi.EventType.KEY_PRESSED_EVENT
RELEASED = Atspi.EventType.KEY_RELEASED_EVENT
NO_MODIFIER, SHIFT = 0, 1 << Atspi.ModifierType.SHIFT


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--answer-after", type=float, default=0.0)
    parser.add_argument("--take", default="", help="NAME:N,... the presses of key NAME to take")
    parser.add_argument("--focus-only", action="store_true")
    parser.add_argument("report")
    options = parser.parse_args()
    take_name, _, counts = options.take.partition(":")
    take = {int(n) for n in counts.split(",") if n}
    report = open(options.report, "a", buffering=1, encoding="utf-8")
    presses = 0  # of the key take_name
    taking = set()  # key codes whose press was taken, until their release

    def on_key(event):
        nonlocal presses
        time.sleep(options.answer_after)
        if event.type == PRESSED:
            if event.event_string == take_name:
                presses += 1
                if presses in take:
                    taking.add(event.hw_code)
            taken = event.hw_code in taking
        else:
            taken = event.hw_code in taking
            taking.discard(event.hw_code)
        kind = "press" if event.type == PRESSED else "release"
        report.write("%s %s %s\n" % (kind, event.event_string, "taken" if taken else "left"))
        return taken

    focus = Atspi.EventListener.new(lambda event: None)
    focus.register("focus:")
    if not options.focus_only:
        keys = Atspi.DeviceListener.new(on_key)
        for mask in (NO_MODIFIER, SHIFT):
            Atspi.register_keystroke_listener(
                keys,
                None,
                mask,
                (1 << PRESSED) | (1 << RELEASED),
                Atspi.KeyListenerSyncType.SYNCHRONOUS | Atspi.KeyListenerSyncType.CANCONSUME,
            )
    report.write("registered\n")
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: Atspi.event_quit() or False)
    Atspi.event_main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
