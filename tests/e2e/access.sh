#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end, as a player without mouse or sight meets the program: the real
# program under its own Xvfb with a real window manager (openbox), a D-Bus
# session with the accessibility bus, and Qt's accessibility switched on.
# Started with "-reverse", which must change nothing. Checks that the client
# area (not the frame) is centred; atspi.py then plays a won and a lost game
# by keyboard alone, reading the tree and the announcements over AT-SPI;
# Alt+F4 closes the program through the window manager, and the log holds
# the start, the help, the summary and the end lines. The program's monotonic
# clock can be held still (HOLD_CLOCK_LIBRARY, tests/e2e/HoldClock.cpp), so
# that a picture over the board stays up while atspi.py reads the window.
# Usage: access.sh PROGRAM OUTPUT_FOLDER HOLD_CLOCK_LIBRARY
set -euo pipefail
program=$1
out=$2
hold_clock=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
mkdir -p "$out"

# Debian's own Python, where python3-gi installs (not one earlier on PATH).
python=/usr/bin/python3
for tool in xwininfo "$python"; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (see tools/packages.sh)"
done
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null \
    || e2e_fail "AT-SPI for Python is missing (Debian packages python3-gi, gir1.2-atspi-2.0)"

e2e_start_x

e2e_start_accessibility_bus

e2e_start_window_manager "$here/openbox-rc.xml"

# With accessibility on, Qt asks the buses at start-up before it shows the
# window. The clock stands while the file QUIRINDO_HOLD_CLOCK exists.
export QUIRINDO_HOLD_CLOCK="$E2E_TMP/hold-clock"
E2E_PRELOAD=$hold_clock E2E_PROGRAM_ARGS=-reverse e2e_start_program "$program"

# The client area is centred on the 1280 x 1024 screen; the frame lies around it.
e2e_wait "$E2E_TIMEOUT" eval 'xprop -id "$E2E_WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -q "="' \
    || e2e_fail "openbox did not frame the window"
frame=$(xprop -id "$E2E_WINDOW" _NET_FRAME_EXTENTS)
[[ "$frame" =~ =\ [0-9]+,\ [0-9]+,\ ([1-9][0-9]*), ]] || e2e_fail "no title bar: $frame"
info=$(xwininfo -id "$E2E_WINDOW")
grep -q 'Absolute upper-left X:  332$' <<<"$info" && grep -q 'Absolute upper-left Y:  268$' <<<"$info" \
    || e2e_fail "client area not centred ($frame): $info"
import -window root "$out/openbox.png"

"$python" "$here/atspi.py" || e2e_fail "the AT-SPI check failed"

xdotool key --delay 30 alt+F4
e2e_expect_exit_ok
e2e_expect_log 'wurde das Programm gestartet\. ' ' wurde die Hilfe aufgerufen !' ' wurde auf Schwer umgeschaltet !' \
    ' wurden 2 Spiele gemacht\. Davon waren \| 1 Level Leicht i\.O\. \| 1 Level Leicht n\.i\.O\. \| 0Level Schwer i\.O\. \| 0 Level Schwer n\.i\.O\. ' \
    ' wurde das Programm beendet !'
echo "PASS: centred under openbox, played by keyboard over AT-SPI, closed with Alt+F4; log:"
cat "$E2E_LOG"
