#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end: the real program told to end by signals.
# - Started under nohup, it keeps ignoring SIGHUP and plays on; SIGTERM then
#   closes it along its closing path, with the end line in the log.
# - Without the folder Marlwick no line can be written. After the start's
#   error box is closed, SIGTERM ends the program at once: no box is waited
#   on, and the failure is on standard error. SIGTERM while that error box is
#   still open ends it too.
# Usage: signals.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

head='Am [^ ]+ um [^ ]+'
cr=$'\r'
start_line="^$head wurde das Programm gestartet\. $cr\$"
help_line="^$head  wurde die Hilfe aufgerufen !$cr\$"
end_line="^$head  wurde das Programm beendet !$cr\$"

# e2e_log_is PATTERN...: the log holds exactly these lines.
e2e_log_is() {
    local lines i
    mapfile -t lines <"$E2E_LOG"
    [ "${#lines[@]}" -eq $# ] || return 1
    for ((i = 0; i < $#; i++)); do
        [[ "${lines[i]}" =~ ${@:i+1:1} ]] || return 1
    done
}

# Return to the error box, given the keyboard first: it comes up while the
# window is being activated, and without a window manager it may not get
# the focus itself. Succeeds once the box is gone.
e2e_error_box_closed_by_return() {
    local box
    box=$(xdotool search --onlyvisible --name '^Tessaro$' 2>/dev/null | head -n1)
    if [ -n "$box" ]; then
        xdotool windowfocus "$box" 2>/dev/null && e2e_key Return
    fi
    e2e_error_box_gone
}

# e2e_ended_by_term: sends SIGTERM and expects the program to end by itself
# with status 0.
e2e_ended_by_term() {
    kill -TERM "$E2E_PROGRAM_PID"
    local status=0
    e2e_wait_for_exit || status=$?
    [ "$status" -eq 0 ] || e2e_fail "after SIGTERM the program ended with status $status"
}

e2e_start_x

# Under nohup. "Hilfe" after the SIGHUP: once its line is in the log, the
# program has run its event loop past the signal.
e2e_start_program "$program" nohup
kill -HUP "$E2E_PROGRAM_PID"
e2e_click 576 24
e2e_wait "$E2E_TIMEOUT" e2e_log_is "$start_line" "$help_line" \
    || e2e_fail "under nohup, after SIGHUP and \"Hilfe\": $(cat -A "$E2E_LOG")"
e2e_program_ended && e2e_fail "SIGHUP ended a program started under nohup"
e2e_ended_by_term
e2e_log_is "$start_line" "$help_line" "$end_line" || e2e_fail "log after SIGTERM: $(cat -A "$E2E_LOG")"
echo "PASS: SIGHUP ignored under nohup, SIGTERM closed the program with the end line"

failure="^Tessaro: Datei .*/Marlwick/Kolvane\.log kann nicht erstellt werden\.\$"
for box in closed open; do
    E2E_NO_LOG_FOLDER=1 e2e_start_program "$program"
    e2e_wait "$E2E_TIMEOUT" e2e_error_box_present || e2e_fail "no error box for the start line"
    if [ "$box" = closed ]; then
        e2e_wait "$E2E_TIMEOUT" e2e_error_box_closed_by_return || e2e_fail "the error box did not close"
    fi
    e2e_ended_by_term
    [ "$(grep -c "$failure" "$E2E_OUTPUT")" -eq 1 ] \
        || e2e_fail "standard error after SIGTERM with the error box $box: $(cat "$E2E_OUTPUT")"
    echo "PASS: SIGTERM without the log folder, the error box $box: ended, the failure on standard error"
done
