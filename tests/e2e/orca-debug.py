#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs Orca (Debian's /usr/bin/orca) with its debug file written line by
line: Orca opens the file of --debug-file with Python's default buffering,
so without this it is written only when Orca ends. It also runs beside
another Orca of the same user (another test, the user's own): Orca refuses
to start when any process of the user is named "orca", whatever its
session; this one has its own buses and display. And Orca's check for a hang
of its own start waits 60 s instead of 10 s: Orca aborts when its start takes
longer, which a loaded machine was seen to make it do.
Usage: orca-debug.py ORCA_OPTIONS... --debug-file FILE"""
import builtins
import importlib
import runpy
import sys

ORCA = "/usr/bin/orca"
debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
opened = builtins.open


def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        kwargs["buffering"] = 1
    return opened(file, mode, *args, **kwargs)


builtins.open = open_line_buffered
sys.path.pop(0)  # this folder: Orca's own modules come first
sys.argv[0] = ORCA
main = runpy.run_path(ORCA, run_name="orca_launcher")["main"]  # defines, does not start
main.__globals__["otherOrcas"] = lambda: []
settings = importlib.import_module("orca.settings")
settings.timeoutTime = 60  # seconds
sys.exit(main())
