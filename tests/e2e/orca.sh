#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end with a real screen reader: Orca, in German, headless. Its own
# X server (Xvfb) with openbox, a D-Bus session with the accessibility bus,
# speech-dispatcher speaking with espeak-ng into ALSA's null device (no
# sound card), Orca's debug output written line by line. orca-play.py then plays
# a lost and a won game by keyboard and checks what Orca said.
# Orca's debug output is kept in OUTPUT_FOLDER, and with the evidence when
# a check fails.
# Usage: orca.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
mkdir -p "$out"

# Debian's own Python, where Orca and python3-gi install (not one earlier on PATH).
python=/usr/bin/python3
for tool in /usr/bin/orca speech-dispatcher espeak-ng "$python"; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (see tools/packages.sh: orca, speech-dispatcher, espeak-ng)"
done
locale -a 2>/dev/null | grep -qx 'de_DE.utf8' || e2e_fail "the locale de_DE.UTF-8 is missing"

e2e_start_x
e2e_start_accessibility_bus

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

orca_log="$out/orca-debug.txt"
rm -f "$orca_log"
E2E_KEEP+=("$orca_log")
HOME="$home" XDG_RUNTIME_DIR="$E2E_TMP/runtime" XDG_CONFIG_HOME="$home/.config" GSETTINGS_BACKEND=memory \
    LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
    "$python" "$here/orca-debug.py" --user-prefs "$home/orca" --debug-file "$orca_log" \
    >"$E2E_TMP/orca-output.txt" 2>&1 &
E2E_STOP_PIDS+=($!)
E2E_KEEP+=("$E2E_TMP/orca-output.txt")
# Orca says that it is on once it listens.
e2e_wait "$E2E_TIMEOUT" grep -q "SPEECH OUTPUT: " "$orca_log" 2>/dev/null \
    || e2e_fail "Orca did not start: $(tail -n 20 "$E2E_TMP/orca-output.txt")"

e2e_start_window_manager "$here/openbox-rc.xml"
e2e_start_program "$program"

ORCA_LOG="$orca_log" "$python" "$here/orca-play.py" || e2e_fail "the check of Orca's speech failed"

e2e_key ctrl+q
e2e_expect_exit_ok
# The program's output says nothing of keys the screen reader did not answer.
if grep -q "keyEventError" "$E2E_OUTPUT"; then
    e2e_fail "keys went past the screen reader: $(grep -c keyEventError "$E2E_OUTPUT") x keyEventError"
fi
e2e_expect_log 'wurde das Programm gestartet\. ' ' wurde auf Schwer umgeschaltet !' ' wurde auf Leicht umgeschaltet !' \
    ' wurden 2 Spiele gemacht\. Davon waren \| 1 Level Leicht i\.O\. \| 0 Level Leicht n\.i\.O\. \| 0Level Schwer i\.O\. \| 1 Level Schwer n\.i\.O\. ' \
    ' wurde das Programm beendet !'
echo "PASS: a won and a lost game with Orca; its debug output is in $orca_log"
