#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end: the player's keys on their way past a screen reader, under
# openbox, on a D-Bus session with the accessibility bus, with a stand-in for
# a screen reader's keyboard handling (key-listener.py) instead of Orca. The
# program starts afresh for each of these, with Qt's accessibility on:
#  1. No screen reader listens for keys, and the registry is stopped
#     (SIGSTOP; the accessibility bus runs on): with no AT-SPI client, and
#     with a client that listens for focus events only (for which Qt puts
#     its own key filter in place). The keys reach the window at once.
#  2. A key listener registered after the program started, then the registry
#     stopped: the first keys wait for their answer until the bound
#     (KeyAnswerWait), the keys after them reach the window at once.
#  3. A key listener registered after the program started, which answers
#     each key after 0.4 s (Qt alone waits 0.1 s, then prints keyEventError
#     and hands the key on as well) and takes the 4th press of Space: every
#     other key reaches the window exactly once, and a click on "Hilfe" right
#     behind a key that waits comes after that key.
# The keys work the level button (Space switches the level, a line in the
# log each time). "At once" shows in the order of the log's lines: the keys
# are followed by Alt+F4, which openbox turns into a close request
# (WM_DELETE_WINDOW) behind them; a key held for an answer would reach the
# window after the program's end line, or never. No run may print
# keyEventError.
# Usage: keys.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

# Debian's own Python, where python3-gi installs (not one earlier on PATH).
python=/usr/bin/python3
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null \
    || e2e_fail "AT-SPI for Python is missing (Debian packages python3-gi, gir1.2-atspi-2.0)"

e2e_start_x
e2e_start_accessibility_bus
e2e_start_window_manager "$here/openbox-rc.xml"

# One connection to the accessibility bus for the whole test
# (registry-link.py): a client that leaves the bus makes the registry tell
# every application, and Qt then waits for the registry in its own code.
coproc LINK { "$python" "$here/registry-link.py" "$E2E_A11Y_BUS" 2>"$E2E_TMP/registry-link.err"; }
E2E_STOP_PIDS+=("$LINK_PID")
E2E_KEEP+=("$E2E_TMP/registry-link.err")
# ask COMMAND: registry-link.py's answer (each within its own 60 s).
ask() {
    local answer
    echo "$1" >&"${LINK[1]}"
    read -r -t 130 answer <&"${LINK[0]}" || answer="no answer: $(cat "$E2E_TMP/registry-link.err")"
    echo "$answer"
}
REGISTRY=$(ask registry)
[[ "$REGISTRY" =~ ^registry\ ([0-9]+)$ ]] || e2e_fail "no AT-SPI registry found: $REGISTRY"
REGISTRY=${BASH_REMATCH[1]}
E2E_STOP_PIDS+=("$REGISTRY")

HILFE_X=576  # the centre of "Hilfe"
HILFE_Y=24
START='wurde das Programm gestartet\. '
TO_HARD=' wurde auf Schwer umgeschaltet !'
TO_EASY=' wurde auf Leicht umgeschaltet !'
END=' wurde das Programm beendet !'

# start_program: the program, until it has joined the registry (its name on
# the accessibility bus: PROGRAM_NAME).
start_program() {
    e2e_start_program "$program"
    PROGRAM_NAME=$(ask "joined $E2E_PROGRAM_PID")
    [[ "$PROGRAM_NAME" == "joined "* ]] || e2e_fail "the program did not join the AT-SPI registry: $PROGRAM_NAME"
    PROGRAM_NAME=${PROGRAM_NAME#joined }
}

# start_listener NAME OPTIONS...: key-listener.py, until it listens; its
# report is $E2E_TMP/NAME.txt (LISTENER_REPORT), its process LISTENER_PID.
start_listener() {
    LISTENER_REPORT="$E2E_TMP/$1.txt"
    shift
    "$python" "$here/key-listener.py" "$@" "$LISTENER_REPORT" >"$LISTENER_REPORT.output" 2>&1 &
    LISTENER_PID=$!
    E2E_STOP_PIDS+=("$LISTENER_PID")
    E2E_KEEP+=("$LISTENER_REPORT" "$LISTENER_REPORT.output")
    e2e_wait "$E2E_TIMEOUT" grep -qs '^registered$' "$LISTENER_REPORT" \
        || e2e_fail "key-listener.py did not start: $(cat "$LISTENER_REPORT.output")"
}

# answered PATTERN [COUNT]: the listener has answered COUNT (1) keys matching PATTERN.
answered() { [ "$(grep -cs -- "$1" "$LISTENER_REPORT")" -ge "${2:-1}" ]; }

# stop_registry: stops the registry once the program has handled all the
# registry told it before (a listener that came, or went).
stop_registry() {
    local settled
    settled=$(ask "settled $PROGRAM_NAME")
    [ "$settled" = settled ] || e2e_fail "the program did not answer on the accessibility bus: $settled"
    kill -STOP "$REGISTRY"
}

# end_and_check LOG_LINE...: after Alt+F4, the program's end, its log, and
# no keyEventError.
end_and_check() {
    e2e_expect_exit_ok
    if grep -q "keyEventError" "$E2E_OUTPUT"; then
        e2e_fail "keys went past the screen reader: $(grep -c keyEventError "$E2E_OUTPUT") x keyEventError"
    fi
    e2e_expect_log "$@"
}

# 1. No key listener, the registry stopped.
for client in none focus-only; do
    start_program
    if [ "$client" = focus-only ]; then
        start_listener focus-only --focus-only
    fi
    stop_registry
    e2e_key shift+Tab space alt+F4
    end_and_check "$START" "$TO_HARD" "$END"
    kill -CONT "$REGISTRY"
    if [ "$client" = focus-only ]; then
        e2e_stop "$LISTENER_PID"
    fi
    echo "PASS: keys at once with no key listener (AT-SPI client: $client), the registry stopped"
done

# 2. A key listener, then the registry stopped.
start_program
start_listener prompt
# The program asks the listener about keys (a Shift alone does nothing in the window).
e2e_key shift
e2e_wait "$E2E_TIMEOUT" answered '^release ' || e2e_fail "the program did not ask the key listener about a key"
stop_registry
e2e_key shift+Tab space
e2e_wait "$E2E_TIMEOUT" grep -q "$TO_HARD" "$E2E_LOG" || e2e_fail "the keys never reached the window"
e2e_key space alt+F4
end_and_check "$START" "$TO_HARD" "$TO_EASY" "$END"
kill -CONT "$REGISTRY"
e2e_stop "$LISTENER_PID"
echo "PASS: with the registry stopped, the first keys waited, the next reached the window at once"

# 3. A key listener that answers late and takes the 4th Space. Each Space
# waits until its release is answered, so that the registry has one key at
# a time for the listener: it stops waiting for a listener that keeps it 3 s.
start_program
start_listener slow --answer-after 0.4 --take space:4
e2e_key shift+Tab
e2e_wait "$E2E_TIMEOUT" answered '^release ' 2 || e2e_fail "the program did not ask the key listener about Shift+Tab"
for press in 1 2 3 4 5 6 7 8; do
    e2e_key space
    e2e_wait "$E2E_TIMEOUT" answered '^release space ' "$press" || e2e_fail "Space $press was not answered"
done
e2e_wait "$E2E_TIMEOUT" answered '^press space taken' || e2e_fail "the listener took no Space"
# A Space, and a click on "Hilfe" while it waits.
e2e_key space
e2e_click "$HILFE_X" "$HILFE_Y"
e2e_wait "$E2E_TIMEOUT" grep -q 'Hilfe' "$E2E_LOG" || e2e_fail "the click on Hilfe did not arrive"
e2e_key alt+F4
end_and_check "$START" "$TO_HARD" "$TO_EASY" "$TO_HARD" "$TO_EASY" "$TO_HARD" "$TO_EASY" "$TO_HARD" "$TO_EASY" \
    ' wurde die Hilfe aufgerufen !' "$END"
echo "PASS: with a key listener answering after 0.4 s, each key once and in order, the taken Space never, the click after the key"
