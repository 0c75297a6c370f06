#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/board.png: the real program under its own Xvfb, three rows of a
# game played with clicks and keys (secret 8699 on a frozen clock), the
# window taken as it is on screen, then "ENDE". With SCALE 2 the program runs
# at QT_SCALE_FACTOR=2, as on a screen with twice the pixels (docs/board@2x.png).
# Usage: screenshot.sh PROGRAM [OUTPUT_PNG [SCALE]]   (default: docs/board.png, 1)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
output=${2:-$here/../../docs/board.png}
export E2E_SCALE=${3:-1}
source "$here/lib.sh"

e2e_start_x
e2e_start_program "$program"
e2e_guess_by_clicks 1 1234
e2e_guess_by_clicks 2 9869
e2e_guess_by_clicks 3 1690
# Nothing else changes the board while the stopwatch runs; let it show a time.
sleep 1.5
import -window "$E2E_WINDOW" "$output"
e2e_click "$E2E_ENDE_X" "$E2E_ENDE_Y"
e2e_wait_for_exit || e2e_fail "the program ended with an error"
echo "Wrote $output"
