#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end: the real program on Qt's platforms without an X server, and
# with nobody to read what it writes.
# - On the offscreen and the minimal platform it starts (its window becomes
#   active, so the start line is written), and SIGTERM ends it along its
#   closing path with status 0 and the end line; no game was finished, so
#   there is no summary line between them.
# - On an X server, with its standard output and error a pipe that nobody
#   reads any more (quirindo 2>&1 | true), it starts all the same: what it
#   writes there is lost, and SIGTERM ends it as before.
# Usage: platforms.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

head='Am [^ ]+ um [^ ]+'
cr=$'\r'
start_line="^$head wurde das Programm gestartet\. $cr\$"
end_line="^$head  wurde das Programm beendet !$cr\$"

# run_until_term PLATFORM: starts the program on PLATFORM (its output per
# E2E_OUTPUT, or the descriptor in OUTPUT_FD), waits for the start line,
# ends it with SIGTERM and checks its status and its log.
run_until_term() {
    local platform=$1 run status=0
    run=$(mktemp -d "$E2E_TMP/run.XXXX")
    mkdir -p "$run/home" "$run/data/Marlwick"
    E2E_LOG="$run/data/Marlwick/Kolvane.log"
    E2E_OUTPUT="$run/output"
    # No XDG_RUNTIME_DIR: Qt warns of it on standard error at start.
    if [ -n "${OUTPUT_FD:-}" ]; then
        env -u XDG_RUNTIME_DIR HOME="$run/home" XDG_DATA_HOME="$run/data" LC_ALL=C.UTF-8 \
            QT_QPA_PLATFORM="$platform" "$program" >&"$OUTPUT_FD" 2>&"$OUTPUT_FD" &
    else
        env -u XDG_RUNTIME_DIR HOME="$run/home" XDG_DATA_HOME="$run/data" LC_ALL=C.UTF-8 \
            QT_QPA_PLATFORM="$platform" "$program" >"$E2E_OUTPUT" 2>&1 &
    fi
    E2E_PROGRAM_PID=$!
    e2e_wait "$E2E_TIMEOUT" eval 'test -s "$E2E_LOG" || e2e_program_ended' \
        && test -s "$E2E_LOG" || e2e_fail "$platform: no start line (running: $(e2e_program_ended && echo no || echo yes))"
    kill -TERM "$E2E_PROGRAM_PID"
    e2e_wait_for_exit || status=$?
    [ "$status" -eq 0 ] || e2e_fail "$platform: after SIGTERM the program ended with status $status"
    mapfile -t lines <"$E2E_LOG"
    [ "${#lines[@]}" -eq 2 ] && [[ "${lines[0]}" =~ $start_line ]] && [[ "${lines[1]}" =~ $end_line ]] \
        || e2e_fail "$platform: log $(cat -A "$E2E_LOG")"
}

E2E_TMP=$(mktemp -d)
trap e2e_cleanup EXIT
for platform in offscreen minimal; do
    run_until_term "$platform"
    echo "PASS: $platform: started, ended by SIGTERM with status 0, start and end lines"
done

# A pipe whose reader has gone: its read end is closed before the program
# starts, so every write to it fails (with SIGPIPE, unless ignored).
e2e_start_x
mkfifo "$E2E_TMP/pipe"
exec {both}<>"$E2E_TMP/pipe"
exec {writer}>"$E2E_TMP/pipe"
exec {both}<&-
OUTPUT_FD=$writer run_until_term xcb
exec {writer}>&-
echo "PASS: xcb with nobody reading its output: started, ended by SIGTERM with status 0"
