#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end: the real program under its own Xvfb, played with real clicks
# and keys. The clock is frozen (libfaketime), so the secret is 8699: row 1
# is typed with Tab and the keyboard and misses, row 2 is typed after clicks
# into the fields and wins. "ENDE" closes the program, and the log holds the
# start, the summary and the end lines. Screenshots of the board and of the
# result picture are kept in the output folder.
# Usage: play.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
mkdir -p "$out"
rm -f "$out"/*.png

e2e_start_x
e2e_start_program "$program"

# The caption exactly as designed, nothing appended; the client area
# 616 x 487, centred on the 1280 x 1024 screen.
caption="Quirindo$(printf '%105s' '')Marlwick"
[ "$(xprop -id "$E2E_WINDOW" _NET_WM_NAME)" = "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" ] \
    || e2e_fail "caption: $(xprop -id "$E2E_WINDOW" _NET_WM_NAME)"
geometry=$(xdotool getwindowgeometry "$E2E_WINDOW")
grep -q 'Position: 332,268' <<<"$geometry" || e2e_fail "not centred: $geometry"
grep -q 'Geometry: 616x487' <<<"$geometry" || e2e_fail "size: $geometry"

board=$(e2e_pixel "$E2E_ENDE_X" "$E2E_ENDE_Y")  # "ENDE" as the board shows it
e2e_guess_by_tab 1 9869
e2e_guess_by_clicks 2 8699

# The result picture covers the board for three seconds, then the board
# returns with "ENDE" on it.
e2e_wait "$E2E_TIMEOUT" eval '[ "$(e2e_pixel "$E2E_ENDE_X" "$E2E_ENDE_Y")" != "$board" ]' \
    || e2e_fail "no result picture over the board"
import -window "$E2E_WINDOW" "$out/result.png"
e2e_wait "$E2E_TIMEOUT" eval '[ "$(e2e_pixel "$E2E_ENDE_X" "$E2E_ENDE_Y")" = "$board" ]' \
    || e2e_fail "the board did not come back"
import -window "$E2E_WINDOW" "$out/board.png"

e2e_click "$E2E_ENDE_X" "$E2E_ENDE_Y"
e2e_expect_exit_ok
e2e_expect_log 'wurde das Programm gestartet\. ' \
    ' wurden 1 Spiele gemacht\. Davon waren \| 1 Level Leicht i\.O\. \| 0 Level Leicht n\.i\.O\. \| 0Level Schwer i\.O\. \| 0 Level Schwer n\.i\.O\. ' \
    ' wurde das Programm beendet !'
echo "PASS: played and closed; log:"
cat "$E2E_LOG"

# A second run: a letter in a field. The error box has the application's
# title as its caption and closes with Return; the window then has the
# keyboard again (Return on "Prüfung 1" fails the same way once more), and
# "ENDE" still closes the program, writing only the end line.
e2e_start_program "$program"
e2e_key Tab x shift+Tab Return
e2e_wait "$E2E_TIMEOUT" e2e_error_box_present || e2e_fail "no error box with the caption Tessaro"
import -window root "$out/error-box.png"
for attempt in 1 2; do
    e2e_key Return
    e2e_wait "$E2E_TIMEOUT" e2e_error_box_gone || e2e_fail "the error box did not close"
    if [ "$attempt" = 1 ]; then
        e2e_key Return
        e2e_wait "$E2E_TIMEOUT" e2e_error_box_present || e2e_fail "the window took no key after the error box"
    fi
done
e2e_click "$E2E_ENDE_X" "$E2E_ENDE_Y"
e2e_expect_exit_ok
e2e_expect_log 'wurde das Programm gestartet\. ' ' wurde das Programm beendet !'
echo "PASS: error box shown and closed"
