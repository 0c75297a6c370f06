#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end: the real program on Wayland, natively (Qt's wayland platform),
# under Weston with its headless back end. First the board as the program
# shows it on an X server (Xvfb) is taken as the reference. On Wayland the
# program starts and stays up, and the screenshot of its first frame shows
# that board within the tolerance of anti-aliasing. The headless back end
# has no seat (no keyboard, no pointer), so the compositor never activates
# the window: the first game never starts and no start line is written,
# which is the compositor's doing, not the program's. SIGTERM ends the
# program with status 0 and the end line. The screenshots are kept in the
# output folder.
# Usage: wayland.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$(realpath "$1")
out=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
mkdir -p "$out"
rm -f "$out"/*.png

command -v weston >/dev/null || e2e_fail "weston is missing (Debian package weston)"
command -v weston-screenshooter >/dev/null || e2e_fail "weston-screenshooter is missing (Debian package weston)"
[ -n "$(find /usr/lib/*/qt6/plugins/platforms -name 'libqwayland-generic.so' 2>/dev/null)" ] \
    || e2e_fail "Qt's Wayland platform is missing (Debian package qt6-wayland)"

# The reference: the board on an X server.
e2e_start_x
e2e_start_program "$program"
import -window "$E2E_WINDOW" "$out/wayland-reference.png"
e2e_click "$E2E_ENDE_X" "$E2E_ENDE_Y"
e2e_expect_exit_ok

# Weston, headless, in a runtime folder of its own. --debug allows the
# screenshooter.
runtime="$E2E_TMP/runtime"
mkdir -m 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
socket=quirindo-e2e
weston_pid=""
wayland_cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
    e2e_cleanup
}
trap wayland_cleanup EXIT
E2E_WM_LOG="$E2E_TMP/weston.log"
weston --backend=headless-backend.so --use-pixman --debug --socket="$socket" --width=1280 --height=1024 \
    --config="$here/weston.ini" >"$E2E_WM_LOG" 2>&1 &
weston_pid=$!
e2e_wait "$E2E_TIMEOUT" test -S "$runtime/$socket" || e2e_fail "weston did not start"

# screenshot FILE: what the compositor shows, as a PNG.
screenshot() {
    (cd "$E2E_TMP" && rm -f wayland-screenshot-*.png && WAYLAND_DISPLAY=$socket weston-screenshooter >/dev/null 2>&1) \
        && mv "$E2E_TMP"/wayland-screenshot-*.png "$1"
}
# Whether the window (all that is not the black background) is on the
# screenshot and shows the reference board at some place within it.
shows_board() {
    local window geometry
    screenshot "$E2E_TMP/shot.png" || return 1
    geometry=$(convert "$E2E_TMP/shot.png" -trim -format '%wx%h%X%Y' info: 2>/dev/null) || return 1
    [[ "$geometry" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    # The window's decoration lies around the board.
    [ "${BASH_REMATCH[1]}" -ge 616 ] && [ "${BASH_REMATCH[2]}" -ge 487 ] || return 1
    window="$E2E_TMP/window.png"
    convert "$E2E_TMP/shot.png" -crop "$geometry" +repage "$window"
    # Where the board lies in the window, then how many of its pixels
    # differ by more than 5 %: at most 0.2 %, the edges of anti-aliased
    # text. "Prüfung 1" is left out: the window is not active here, so the
    # button does not show the keyboard focus it has on the X server.
    local at differing
    at=$(compare -metric RMSE -dissimilarity-threshold 1 -subimage-search "$window" "$out/wayland-reference.png" \
        null: 2>&1 | sed -n 's/.* @ \([0-9]*\),\([0-9]*\)$/+\1+\2/p')
    [ -n "$at" ] || return 1
    convert "$window" -crop "616x487$at" +repage -fill black -draw 'rectangle 246,358 369,424' "$E2E_TMP/board.png"
    convert "$out/wayland-reference.png" -fill black -draw 'rectangle 246,358 369,424' "$E2E_TMP/reference.png"
    differing=$(compare -metric AE -fuzz 5% "$E2E_TMP/board.png" "$E2E_TMP/reference.png" null: 2>&1) || true
    [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le $((616 * 487 / 500)) ] || return 1
    cp "$E2E_TMP/shot.png" "$out/wayland.png"
}

run="$E2E_TMP/wayland-run"
mkdir -p "$run/home" "$run/data/Marlwick"
E2E_LOG="$run/data/Marlwick/Kolvane.log"
E2E_OUTPUT="$run/output"
env -u DISPLAY HOME="$run/home" XDG_DATA_HOME="$run/data" LC_ALL=C.UTF-8 TZ=UTC \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" "$program" >"$E2E_OUTPUT" 2>&1 &
E2E_PROGRAM_PID=$!
e2e_wait "$E2E_TIMEOUT" eval 'shows_board || e2e_program_ended' || true
e2e_program_ended && e2e_fail "the program ended on Wayland: $(cat "$E2E_OUTPUT")"
if [ ! -f "$out/wayland.png" ]; then
    cp "$E2E_TMP/shot.png" "$out/wayland-last.png" 2>/dev/null || true
    e2e_fail "the board did not show on Wayland in $E2E_TIMEOUT s (the last screenshot: $out/wayland-last.png)"
fi

kill -TERM "$E2E_PROGRAM_PID"
status=0
e2e_wait_for_exit || status=$?
[ "$status" -eq 0 ] || e2e_fail "after SIGTERM the program ended with status $status: $(cat "$E2E_OUTPUT")"
mapfile -t lines <"$E2E_LOG"
[ "${#lines[@]}" -eq 1 ] && [[ "${lines[0]}" =~ ^Am\ [^\ ]+\ um\ [^\ ]+\ \ wurde\ das\ Programm\ beendet\ !$'\r'$ ]] \
    || e2e_fail "log after SIGTERM: $(cat -A "$E2E_LOG")"
echo "PASS: on Wayland the board showed (screenshot $out/wayland.png), SIGTERM ended the program with the end line"
