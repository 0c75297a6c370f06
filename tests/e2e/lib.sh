# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end scripts: a private X server (Xvfb), optionally a
# window manager (openbox), the real program on it with a temporary
# application-data folder and a frozen clock, and the window found and driven
# with xdotool. e2e_cleanup ends the program, the window manager and the
# server and removes the temporary folder.
#
# How the scripts wait: every wait is for a condition, polled until it holds
# or until a bound in seconds of real time has passed (e2e_wait). The bounds
# are generous, since a machine busy with other work can be ten times slower
# than a quiet one: they only decide how long a real failure takes to show.
# A check that something does not happen first waits for something that
# must happen after it.
#
# When a check fails (e2e_fail), what shows why is kept in E2E_EVIDENCE (set
# by the caller, normally a folder in the build): the program's output, the
# log, the window manager's log, the X server's window tree, the state of
# each window the program has, and a screenshot.
# Sourced; expects `set -euo pipefail` in the caller.

E2E_SECOND=1000000000  # the frozen clock second: the secret is 8699
E2E_SCALE=${E2E_SCALE:-1}  # QT_SCALE_FACTOR of the program, a whole number; positions are scaled by it
E2E_EVIDENCE=${E2E_EVIDENCE:-}  # where a failure leaves its evidence; none if empty
E2E_TIMEOUT=${E2E_TIMEOUT:-60}  # seconds for anything the program does in answer to one step
E2E_TMP=""
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_WM_LOG=""
E2E_PROGRAM_PID=""
E2E_WINDOW=""
E2E_LOG=""
E2E_OUTPUT=""
E2E_KEEP=()  # more files that show why a check failed (a screen reader's log ...)
E2E_STOP_PIDS=()  # processes the script started besides these (ended at cleanup, newest first)

e2e_fail() {
    echo "FAIL: $*" >&2
    e2e_keep_evidence "$*" || true
    exit 1
}

# e2e_skip REASON: the test cannot run here. Says why and ends with 77, which
# CTest counts as skipped (quirindo_e2e_test); ./check lists it with the reason.
e2e_skip() {
    echo "SKIP: $*"
    exit 77
}

# e2e_retried TEXT: the script started something once more that failed for
# a reason of the harness, not of the test (said in TEXT); recorded in the
# gate's folder (E2E_GATE), where ./check finds it, and said on the output.
e2e_retried() {
    echo "HARNESS: $*"
    if [ -n "${E2E_GATE:-}" ]; then
        mkdir -p "$E2E_GATE"
        echo "$(basename "${E2E_EVIDENCE:-$0}"): $*" >>"$E2E_GATE/retries"
    fi
}

# Keeps what shows why a check failed in E2E_EVIDENCE (emptied first).
e2e_keep_evidence() {
    [ -n "$E2E_EVIDENCE" ] || return 0
    local folder=$E2E_EVIDENCE window
    rm -rf "$folder"
    mkdir -p "$folder"
    echo "$1" >"$folder/failure.txt"
    [ -n "$E2E_OUTPUT" ] && [ -f "$E2E_OUTPUT" ] && cp "$E2E_OUTPUT" "$folder/program-output.txt"
    [ -n "$E2E_LOG" ] && [ -f "$E2E_LOG" ] && cp "$E2E_LOG" "$folder/Kolvane.log"
    [ -n "$E2E_WM_LOG" ] && [ -f "$E2E_WM_LOG" ] && cp "$E2E_WM_LOG" "$folder/window-manager.log"
    [ -n "$E2E_TMP" ] && [ -f "$E2E_TMP/xvfb.log" ] && cp "$E2E_TMP/xvfb.log" "$folder/xvfb.log"
    local kept
    for kept in "${E2E_KEEP[@]}"; do
        [ -f "$kept" ] && cp "$kept" "$folder/"
    done
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        xwininfo -root -tree >"$folder/window-tree.txt" 2>&1
        xprop -root >"$folder/root-properties.txt" 2>&1
        # Every window of the program, by its process id, with its state.
        if [ -n "$E2E_PROGRAM_PID" ]; then
            for window in $(xdotool search --pid "$E2E_PROGRAM_PID" 2>/dev/null); do
                {
                    echo "== window $window"
                    xwininfo -id "$window" 2>&1 | grep -E 'Map State|Absolute|Width|Height'
                    xprop -id "$window" WM_NAME WM_STATE _NET_WM_STATE _NET_FRAME_EXTENTS 2>&1
                } >>"$folder/program-windows.txt"
            done
        fi
        import -window root "$folder/screen.png" 2>/dev/null || true
    fi
    if [ -n "$E2E_PROGRAM_PID" ] && [ -r "/proc/$E2E_PROGRAM_PID/status" ]; then
        grep -E '^(State|Threads)' "/proc/$E2E_PROGRAM_PID/status" >"$folder/program-state.txt" 2>&1
    fi
    uptime >"$folder/load.txt" 2>&1
    echo "Evidence kept in $folder" >&2
}

e2e_cleanup() {
    [ -n "$E2E_PROBE_PID" ] && kill "$E2E_PROBE_PID" 2>/dev/null || true
    if [ -n "$E2E_PROGRAM_PID" ] && kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; then
        kill -KILL "$E2E_PROGRAM_PID" 2>/dev/null || true
        wait "$E2E_PROGRAM_PID" 2>/dev/null || true
    fi
    local i
    for ((i = ${#E2E_STOP_PIDS[@]} - 1; i >= 0; i--)); do
        e2e_stop "${E2E_STOP_PIDS[i]}"
    done
    if [ -n "$E2E_WM_PID" ] && kill -0 "$E2E_WM_PID" 2>/dev/null; then
        kill "$E2E_WM_PID" 2>/dev/null || true
        wait "$E2E_WM_PID" 2>/dev/null || true
    fi
    if [ -n "$E2E_XVFB_PID" ] && kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
    return 0
}

# e2e_stop PID: ends a process the script started: SIGTERM (and SIGCONT, for
# one a test stopped), and SIGKILL if it is still there after 10 s (Orca was
# seen to spin after SIGTERM).
e2e_stop() {
    kill "$1" 2>/dev/null || return 0
    kill -CONT "$1" 2>/dev/null || true
    e2e_wait 10 e2e_gone "$1" || kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
e2e_gone() { ! kill -0 "$1" 2>/dev/null; }

# e2e_now: seconds of real time since the epoch, with microseconds.
e2e_now() { echo "${EPOCHREALTIME/,/.}"; }

# e2e_wait SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds, or
# fails once SECONDS of real time have passed (COMMAND is run at least once).
e2e_wait() {
    local seconds=$1 deadline
    shift
    deadline=$(awk -v now="$(e2e_now)" -v s="$seconds" 'BEGIN { printf "%.6f", now + s }')
    while true; do
        "$@" && return 0
        awk -v now="$(e2e_now)" -v end="$deadline" 'BEGIN { exit !(now < end) }' || return 1
        sleep 0.1
    done
}

# Starts a private session bus (ended at cleanup); exports
# DBUS_SESSION_BUS_ADDRESS. The accessibility bus's launcher is a D-Bus
# service of it: the first call to org.a11y.Bus starts it. The services it
# starts keep their settings in memory: the launcher reads IsEnabled and
# ScreenReaderEnabled from the user's GSettings (toolkit-accessibility,
# screen-reader-enabled) and stores them there when a client sets them, which
# would switch the desktop's accessibility on for the machine's user and
# carry over into the next test.
e2e_start_session_bus() {
    local bus
    command -v dbus-daemon >/dev/null || e2e_fail "dbus-daemon is missing (Debian package dbus-daemon)"
    command -v dbus-send >/dev/null || e2e_fail "dbus-send is missing (Debian package dbus-bin)"
    bus=$(GSETTINGS_BACKEND=memory dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    E2E_STOP_PIDS+=("$(sed -n 2p <<<"$bus")")
}

# Starts a private session bus with the accessibility bus and its registry
# on it (Qt does not start the accessibility bus, and without it reports no
# accessibility at all), and switches Qt's accessibility on for the program.
# Needs E2E_TMP (e2e_start_x); both buses end at cleanup.
e2e_start_accessibility_bus() {
    e2e_start_session_bus
    e2e_accessibility_bus_started
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# After the accessibility bus's launcher has started (a call to org.a11y.Bus
# starts it): waits for the bus and its registry, sets E2E_A11Y_BUS to the
# bus's address, and ends the launcher (and with it the bus and the
# registry) at cleanup.
E2E_A11Y_BUS=""
e2e_accessibility_bus_started() {
    local launcher
    E2E_A11Y_BUS=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress) \
        || e2e_fail "the accessibility bus did not start"
    E2E_A11Y_BUS=$(sed -n 's/^ *string "\(.*\)"$/\1/p' <<<"$E2E_A11Y_BUS")
    # The registry too, before the program asks it (a first start can be slow).
    dbus-send --bus="$E2E_A11Y_BUS" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/registry \
        org.a11y.atspi.Registry.GetRegisteredEvents >/dev/null || e2e_fail "the AT-SPI registry did not start"
    launcher=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus | awk '/uint32/ {print $2}')
    [ -n "$launcher" ] && E2E_STOP_PIDS+=("$launcher")
}

# Starts Xvfb on a free display it picks itself; exports DISPLAY.
e2e_start_x() {
    command -v Xvfb >/dev/null || e2e_fail "Xvfb is missing (Debian package xvfb)"
    command -v xdotool >/dev/null || e2e_fail "xdotool is missing (Debian package xdotool)"
    E2E_TMP=$(mktemp -d)
    trap e2e_cleanup EXIT
    if [ -n "$E2E_EVIDENCE" ]; then
        rm -rf "$E2E_EVIDENCE"  # from an earlier run that failed
    fi
    # -noreset: the server stays up as it is when a program's last
    # connection closes, ready for the next program at once.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$E2E_TMP/display" 2>"$E2E_TMP/xvfb.log" &
    E2E_XVFB_PID=$!
    e2e_wait "$E2E_TIMEOUT" test -s "$E2E_TMP/display" || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
    e2e_wait "$E2E_TIMEOUT" xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 || e2e_fail "no X server on $DISPLAY"
}

# e2e_start_window_manager OPENBOX_CONFIG: starts openbox and waits until it
# manages new windows. Openbox names itself on the root window early in its
# start, before it takes new windows, and a window mapped while it starts
# can stay unmanaged for good; so the proof is a window of our own (a
# probe, made anew every few seconds until openbox lists one among the
# windows it manages). From then on e2e_find_window waits for the program's
# window to be managed too.
e2e_start_window_manager() {
    command -v openbox >/dev/null || e2e_fail "openbox is missing (Debian package openbox)"
    command -v xmessage >/dev/null || e2e_fail "xmessage is missing (Debian package x11-utils)"
    E2E_WM_LOG="$E2E_TMP/openbox.log"
    openbox --sm-disable --config-file "$1" >"$E2E_WM_LOG" 2>&1 &
    E2E_WM_PID=$!
    e2e_wait "$E2E_TIMEOUT" e2e_wm_takes_probe || e2e_fail "openbox took no window: $(cat "$E2E_WM_LOG")"
    # Gone from the list again: nothing of it is left to confuse a search.
    e2e_wait "$E2E_TIMEOUT" eval '! e2e_managed_by_name "^quirindo-e2e-probe$"' \
        || e2e_fail "openbox kept the probe window"
}

E2E_PROBE_PID=""
E2E_PROBE_SINCE=0
# One step of the wait for the window manager: true once it manages the
# probe window (which is then closed); a probe unmanaged for 5 s is made anew.
e2e_wm_takes_probe() {
    local now
    kill -0 "$E2E_WM_PID" 2>/dev/null || e2e_fail "openbox ended: $(cat "$E2E_WM_LOG")"
    if [ -n "$E2E_PROBE_PID" ] && e2e_managed_by_name '^quirindo-e2e-probe$'; then
        kill "$E2E_PROBE_PID" 2>/dev/null || true
        wait "$E2E_PROBE_PID" 2>/dev/null || true
        E2E_PROBE_PID=""
        return 0
    fi
    now=${EPOCHREALTIME%[.,]*}
    if [ -z "$E2E_PROBE_PID" ] || [ $((now - E2E_PROBE_SINCE)) -ge 5 ]; then
        if [ -n "$E2E_PROBE_PID" ]; then
            kill "$E2E_PROBE_PID" 2>/dev/null || true
            wait "$E2E_PROBE_PID" 2>/dev/null || true
        fi
        xmessage -name quirindo-e2e-probe -title quirindo-e2e-probe probe >/dev/null 2>&1 &
        E2E_PROBE_PID=$!
        E2E_PROBE_SINCE=$now
    fi
    return 1
}

# The windows the window manager manages (_NET_CLIENT_LIST), in decimal.
e2e_managed_windows() {
    xprop -root -notype _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' | while read -r id; do
        echo $((id))
    done
}

# e2e_managed_by_name REGEX: a window whose name matches is managed by the
# window manager and viewable; its id goes to E2E_FOUND.
e2e_managed_by_name() {
    local window managed
    managed=" $(e2e_managed_windows | tr '\n' ' ') "
    for window in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
        if [[ "$managed" == *" $window "* ]]; then
            E2E_FOUND=$window
            return 0
        fi
    done
    return 1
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
# of E2E_PROGRAM_ARGS, if set, are its command line; E2E_PRELOAD, if set, is
# preloaded into it before libfaketime.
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
        LD_PRELOAD="${E2E_PRELOAD:+$E2E_PRELOAD:}$(e2e_faketime_library)" FAKETIME_FMT=%s FAKETIME="$E2E_SECOND" \
        FAKETIME_DONT_FAKE_MONOTONIC=1 \
        "$@" "$program" ${E2E_PROGRAM_ARGS:-} >"$E2E_OUTPUT" 2>&1 &
    E2E_PROGRAM_PID=$!
    e2e_wait_for_window
    # The program activates its window itself; the first activation logs the start.
    [ "${E2E_NO_LOG_FOLDER:-}" = 1 ] || e2e_wait "$E2E_TIMEOUT" test -s "$E2E_LOG" || e2e_fail "no start line in the log"
}

# Waits for the program's window "Quirindo…" (E2E_WINDOW): on screen, and,
# under a window manager, managed by it.
e2e_wait_for_window() {
    e2e_wait "$E2E_TIMEOUT" e2e_find_window \
        || e2e_fail "no window '^Quirindo' appeared in $E2E_TIMEOUT s: $(cat "$E2E_OUTPUT" 2>/dev/null)"
}

e2e_find_window() {
    if [ -n "$E2E_WM_PID" ]; then
        e2e_managed_by_name '^Quirindo' || return 1
        E2E_WINDOW=$E2E_FOUND
        return 0
    fi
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
    e2e_wait "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "the program did not end in $E2E_TIMEOUT s"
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
