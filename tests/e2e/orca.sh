#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end with a real screen reader: Orca, in German, headless. Its own
# X server (Xvfb) with openbox, a D-Bus session with the accessibility bus,
# speech-dispatcher speaking with espeak-ng into ALSA's null device (no
# sound card), Orca's debug output written line by line. orca-play.py then
# plays a lost and a won game by keyboard and checks what Orca said. ORDER
# is the order in which Orca and the program start:
#   orca-first  Orca runs, then the program starts, with Qt's accessibility on.
#   game-first  The program starts with Qt's accessibility off (no
#               accessibility bus yet). Then the desktop says that a screen
#               reader runs (org.a11y.Status.ScreenReaderEnabled, which starts
#               the accessibility bus) and Orca starts, as GNOME does when
#               the player turns Orca on. The program is kept stopped until
#               Orca has looked for the active window and found none, as on
#               a machine where Orca is quicker than the program; then the
#               program's accessibility comes up, and Orca must present it.
#   restart     As orca-first, and Orca is ended and started again between
#               two rows of the first game.
# Orca's debug output is kept in OUTPUT_FOLDER (one file for each Orca
# started), and with the evidence when a check fails.
# Usage: orca.sh ORDER PROGRAM OUTPUT_FOLDER
set -euo pipefail
order=$1
program=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
mkdir -p "$out"
case "$order" in
orca-first | game-first | restart) ;;
*) e2e_fail "unknown order: $order" ;;
esac

# Debian's own Python, where Orca and python3-gi install (not one earlier on PATH).
python=/usr/bin/python3
for tool in /usr/bin/orca speech-dispatcher espeak-ng "$python"; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (see tools/packages.sh: orca, speech-dispatcher, espeak-ng)"
done
locale -a 2>/dev/null | grep -qx 'de_DE.utf8' || e2e_fail "the locale de_DE.UTF-8 is missing"

e2e_start_x
if [ "$order" = game-first ]; then
    e2e_start_session_bus
else
    e2e_start_accessibility_bus
fi

# Orca and speech-dispatcher in a home of their own, in German; settings
# from memory, not from a desktop's.
home="$E2E_TMP/orca-home"
mkdir -p "$home" "$E2E_TMP/runtime"
chmod 700 "$E2E_TMP/runtime"
speech="$E2E_TMP/speech"
mkdir -p "$speech/modules"
cat >"$speech/speechd.conf" <<'CONF'
DefaultLanguage "de"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
[ -f /etc/speech-dispatcher/modules/espeak-ng.conf ] && cp /etc/speech-dispatcher/modules/espeak-ng.conf "$speech/modules/"
touch "$speech/modules/espeak-ng.conf"
export SPEECHD_ADDRESS="unix_socket:$E2E_TMP/speechd.sock"
speech-dispatcher --run-single --timeout 0 --config-dir "$speech" --socket-path "$E2E_TMP/speechd.sock" \
    --log-dir "$E2E_TMP" --pid-file "$E2E_TMP/speechd.pid" >"$E2E_TMP/speechd-output.txt" 2>&1 &
E2E_STOP_PIDS+=($!)
E2E_KEEP+=("$E2E_TMP/speechd-output.txt" "$E2E_TMP/speech-dispatcher.log" "$E2E_TMP/espeak-ng.log")
e2e_wait "$E2E_TIMEOUT" test -S "$E2E_TMP/speechd.sock" || e2e_fail "speech-dispatcher did not start"

# start_orca N: the N-th Orca of the test, writing its debug output to
# ORCA_LOG (orca-debug-N.txt); its process is ORCA_PID. Waits until it has
# said that it is on, which it does once it listens.
start_orca() {
    ORCA_LOG="$out/orca-debug-$1.txt"
    rm -f "$ORCA_LOG"
    E2E_KEEP+=("$ORCA_LOG")
    HOME="$home" XDG_RUNTIME_DIR="$E2E_TMP/runtime" XDG_CONFIG_HOME="$home/.config" GSETTINGS_BACKEND=memory \
        LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
        "$python" "$here/orca-debug.py" --user-prefs "$home/orca" --debug-file "$ORCA_LOG" \
        >"$E2E_TMP/orca-output-$1.txt" 2>&1 &
    ORCA_PID=$!
    E2E_STOP_PIDS+=("$ORCA_PID")
    E2E_KEEP+=("$E2E_TMP/orca-output-$1.txt")
    e2e_wait "$E2E_TIMEOUT" grep -q "SPEECH OUTPUT: " "$ORCA_LOG" 2>/dev/null \
        || e2e_fail "Orca did not start: $(tail -n 20 "$E2E_TMP/orca-output-$1.txt" "$ORCA_LOG" 2>&1)"
}

# Orca has started to handle events (and keys).
orca_listens() { grep -q "ORCA: Starting registry" "$ORCA_LOG"; }

e2e_start_window_manager "$here/openbox-rc.xml"
if [ "$order" = game-first ]; then
    e2e_start_program "$program"
    kill -STOP "$E2E_PROGRAM_PID"
    # The desktop says that a screen reader runs; this starts the
    # accessibility bus's launcher.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null \
        || e2e_fail "the accessibility bus's launcher did not start"
    e2e_accessibility_bus_started
    start_orca 1
    e2e_wait "$E2E_TIMEOUT" orca_listens || e2e_fail "Orca did not start to listen"
    grep -q 'Unable to find active window from \[\]' "$ORCA_LOG" \
        || e2e_fail "Orca did not look for the active window before the program joined"
    kill -CONT "$E2E_PROGRAM_PID"
else
    start_orca 1
    e2e_start_program "$program"
fi

if [ "$order" = restart ]; then
    # orca-play.py asks for the restart on its output and reads the new
    # Orca's debug file from its input.
    coproc PLAY { ORCA_LOG="$ORCA_LOG" ORCA_RESTART=1 "$python" "$here/orca-play.py"; }
    play_pid=$PLAY_PID
    E2E_STOP_PIDS+=("$play_pid")
    exec {from_play}<&"${PLAY[0]}" {to_play}>&"${PLAY[1]}"
    while IFS= read -r line <&"$from_play"; do
        if [ "$line" = "restart Orca" ]; then
            e2e_stop "$ORCA_PID"
            start_orca 2
            e2e_wait "$E2E_TIMEOUT" orca_listens || e2e_fail "the second Orca did not start to listen"
            echo "$ORCA_LOG" >&"$to_play"
        else
            echo "$line"
        fi
    done
    wait "$play_pid" || e2e_fail "the check of Orca's speech failed"
else
    ORCA_LOG="$ORCA_LOG" "$python" "$here/orca-play.py" || e2e_fail "the check of Orca's speech failed"
fi

e2e_key ctrl+q
e2e_expect_exit_ok
# The program's output says nothing of keys the screen reader did not answer.
if grep -q "keyEventError" "$E2E_OUTPUT"; then
    e2e_fail "keys went past the screen reader: $(grep -c keyEventError "$E2E_OUTPUT") x keyEventError"
fi
e2e_expect_log 'wurde das Programm gestartet\. ' ' wurde auf Schwer umgeschaltet !' ' wurde auf Leicht umgeschaltet !' \
    ' wurden 2 Spiele gemacht\. Davon waren \| 1 Level Leicht i\.O\. \| 0 Level Leicht n\.i\.O\. \| 0Level Schwer i\.O\. \| 1 Level Schwer n\.i\.O\. ' \
    ' wurde das Programm beendet !'
echo "PASS ($order): a won and a lost game with Orca; its debug output is in $out"
