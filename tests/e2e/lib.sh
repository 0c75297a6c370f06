# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end scripts: a private X server (Xvfb), the real
# program on it with a temporary application-data folder and a frozen
# clock, and the window found and driven with xdotool. Every wait is bounded;
# e2e_cleanup ends the program and the server and removes the folder.
# Sourced; expects `set -euo pipefail` in the caller.

E2E_SECOND=1000000000  # the frozen clock second: the secret is 8699
E2E_SCALE=${E2E_SCALE:-1}  # QT_SCALE_FACTOR of the program, a whole number; positions are scaled by it
E2E_TMP=""
E2E_XVFB_PID=""
E2E_PROGRAM_PID=""
E2E_WINDOW=""
E2E_LOG=""
E2E_OUTPUT=""

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_cleanup() {
    if [ -n "$E2E_PROGRAM_PID" ] && kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; then
        kill -KILL "$E2E_PROGRAM_PID" 2>/dev/null || true
        wait "$E2E_PROGRAM_PID" 2>/dev/null || true
    fi
    if [ -n "$E2E_XVFB_PID" ] && kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
    return 0
}

# e2e_wait TRIES COMMAND...: runs COMMAND every 0.1 s until it succeeds, at
# most TRIES times.
e2e_wait() {
    local tries=$1 i
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Starts Xvfb on a free display it picks itself; exports DISPLAY.
e2e_start_x() {
    command -v Xvfb >/dev/null || e2e_fail "Xvfb is missing (Debian package xvfb)"
    command -v xdotool >/dev/null || e2e_fail "xdotool is missing (Debian package xdotool)"
    E2E_TMP=$(mktemp -d)
    trap e2e_cleanup EXIT
    # -noreset: the server stays up as it is when a program's last
    # connection closes, ready for the next program at once.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$E2E_TMP/display" 2>"$E2E_TMP/xvfb.log" &
    E2E_XVFB_PID=$!
    e2e_wait 100 test -s "$E2E_TMP/display" || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
    e2e_wait 50 xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 || e2e_fail "no X server on $DISPLAY"
}

e2e_faketime_library() {
    local library
    for library in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
        [ -e "$library" ] && { echo "$library"; return 0; }
    done
    e2e_fail "libfaketime is missing (Debian package faketime)"
}

# e2e_start_program PROGRAM [LAUNCHER...]: starts it (through LAUNCHER, such as
# nohup, if given) with a fresh home and application-data folder (Marlwick
# created, unless E2E_NO_LOG_FOLDER=1) and the clock frozen at E2E_SECOND, and
# finds its window. Its standard output and error go to E2E_OUTPUT. The words
# of E2E_PROGRAM_ARGS, if set, are its command line; E2E_START_TRIES (100)
# tenths of a second are waited for the window.
e2e_start_program() {
    local program locale=C.UTF-8 run
    # By its full path: a sanitizer build with libfaketime preloaded was seen
    # to hang at start when started by a relative path.
    program=$(realpath "$1")
    shift
    run=$(mktemp -d "$E2E_TMP/run.XXXX")
    mkdir -p "$run/home" "$run/data"
    [ "${E2E_NO_LOG_FOLDER:-}" = 1 ] || mkdir "$run/data/Marlwick"
    E2E_LOG="$run/data/Marlwick/Kolvane.log"
    E2E_OUTPUT="$run/output"
    locale -a 2>/dev/null | grep -qx 'de_DE.utf8' && locale=de_DE.UTF-8
    env -u XDG_RUNTIME_DIR HOME="$run/home" XDG_DATA_HOME="$run/data" \
        LC_ALL="$locale" TZ=UTC QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$E2E_SCALE" \
        LD_PRELOAD="$(e2e_faketime_library)" FAKETIME_FMT=%s FAKETIME="$E2E_SECOND" \
        FAKETIME_DONT_FAKE_MONOTONIC=1 \
        "$@" "$program" ${E2E_PROGRAM_ARGS:-} >"$E2E_OUTPUT" 2>&1 &
    E2E_PROGRAM_PID=$!
    e2e_wait "${E2E_START_TRIES:-100}" e2e_find_window || e2e_fail "no window '^Quirindo' appeared: $(cat "$E2E_OUTPUT")"
    # The program activates its window itself; the first activation logs the start.
    [ "${E2E_NO_LOG_FOLDER:-}" = 1 ] || e2e_wait 100 test -s "$E2E_LOG" || e2e_fail "no start line in the log"
}

e2e_find_window() {
    E2E_WINDOW=$(xdotool search --onlyvisible --name '^Quirindo' 2>/dev/null | head -n1)
    [ -n "$E2E_WINDOW" ]
}

# Whether an error box (a window with the caption "Tessaro") is on view.
e2e_error_box_present() { [ -n "$(xdotool search --onlyvisible --name '^Tessaro$' 2>/dev/null)" ]; }
e2e_error_box_gone() { ! e2e_error_box_present; }

# e2e_click X Y: a left click at X, Y of the window's client area (in the
# design's pixels, scaled by E2E_SCALE).
e2e_click() {
    xdotool mousemove --window "$E2E_WINDOW" $(($1 * E2E_SCALE)) $(($2 * E2E_SCALE)) click 1
}

# e2e_key KEY...: keys to the focused widget.
e2e_key() {
    xdotool key --delay 30 "$@"
}

# e2e_pixel X Y: the colour at X, Y of the window (scaled by E2E_SCALE), e.g. "#F0F0F0".
e2e_pixel() {
    import -window "$E2E_WINDOW" -crop "1x1+$(($1 * E2E_SCALE))+$(($2 * E2E_SCALE))" +repage -depth 8 txt:- 2>/dev/null \
        | tail -n1 | grep -o '#[0-9A-Fa-f]\{6\}'
}

# The client-area position of digit field n (1..20) and check button k.
e2e_field_x() { echo $((41 + 56 * (($1 - 1) % 4))); }
e2e_field_y() { echo $((393 - 72 * (($1 - 1) / 4))); }
e2e_button_y() { echo $((391 - 72 * ($1 - 1))); }
E2E_BUTTON_X=307
E2E_ENDE_X=540
E2E_ENDE_Y=456

# e2e_guess_by_clicks K DIGITS: for each field of row K a click into it,
# End and BackSpace to empty it, the digit typed; then "Prüfung K".
e2e_guess_by_clicks() {
    local k=$1 digits=$2 position field
    for position in 1 2 3 4; do
        field=$((4 * (k - 1) + position))
        e2e_click "$(e2e_field_x "$field")" "$(e2e_field_y "$field")"
        e2e_key End BackSpace "${digits:position-1:1}"
    done
    e2e_click "$E2E_BUTTON_X" "$(e2e_button_y "$k")"
}

# e2e_guess_by_tab K DIGITS: from the focused check button of row K, Tab
# into each field (Tab selects its text, typing replaces it); then
# Shift+Tab back to "Prüfung K" and Space.
e2e_guess_by_tab() {
    local digits=$2 position
    for position in 1 2 3 4; do
        e2e_key Tab "${digits:position-1:1}"
    done
    e2e_key shift+Tab shift+Tab shift+Tab shift+Tab space
}

# Waits until the program has ended by itself; returns its exit status.
e2e_wait_for_exit() {
    e2e_wait 100 e2e_program_ended || e2e_fail "the program did not end"
    local status=0
    wait "$E2E_PROGRAM_PID" || status=$?
    E2E_PROGRAM_PID=""
    return "$status"
}

# Waits until the program has ended by itself, and fails unless with status 0.
e2e_expect_exit_ok() {
    local status=0
    e2e_wait_for_exit || status=$?
    [ "$status" -eq 0 ] || e2e_fail "the program ended with status $status"
}

# e2e_expect_log MESSAGE...: the log holds exactly one line per MESSAGE (an
# extended regular expression), each "Am <date> um <time> <message>" and CR LF.
e2e_expect_log() {
    local lines i
    mapfile -t lines <"$E2E_LOG"
    [ "${#lines[@]}" -eq $# ] || e2e_fail "the log has ${#lines[@]} lines, not $#: $(cat -A "$E2E_LOG")"
    for ((i = 0; i < $#; i++)); do
        [[ "${lines[i]}" =~ ^Am\ [^\ ]+\ um\ [^\ ]+\ ${@:i+1:1}$'\r'$ ]] \
            || e2e_fail "log line $((i + 1)): $(printf '%s' "${lines[i]}" | cat -A)"
    done
}

# Gone, or a zombie waiting to be reaped.
e2e_program_ended() {
    local stat="/proc/$E2E_PROGRAM_PID/stat"
    [ ! -e "$stat" ] || [ "$(sed 's/.*) //' "$stat" | cut -d' ' -f1)" = Z ]
}
