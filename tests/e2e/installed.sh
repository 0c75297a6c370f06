#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end: an installed Quirindo (the tree under ROOT, prefix /usr) started
# as a new user starts it from the menu: by the command of its desktop entry,
# the launcher, with a fresh home and no XDG_DATA_HOME. The launcher creates the log's folder, the game
# shows its board with no error box and writes the start line, and its window
# carries the application id as its class and desktop file name, by which a
# task bar matches it to its launcher. "ENDE" closes it with the end line.
# Usage: installed.sh ROOT, or installed.sh --build BUILD_DIR to install that
# build into a temporary folder first.
set -euo pipefail
id=de.marlwick.quirindo
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

e2e_start_x
if [ "$1" = --build ]; then
    root="$E2E_TMP/root"
    DESTDIR="$root" cmake --install "$2" --prefix /usr >/dev/null
else
    root=$(cd "$1" && pwd)
fi
# The entry's command, looked up in the tree's command folders.
command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop")
for folder in usr/bin usr/games; do
    [ -x "$root/$folder/$command" ] && command="$root/$folder/$command" && break
done
mkdir "$E2E_TMP/home"
E2E_LOG="$E2E_TMP/home/.local/share/Marlwick/Kolvane.log"
E2E_OUTPUT="$E2E_TMP/program.log"
env -u XDG_DATA_HOME -u XDG_RUNTIME_DIR HOME="$E2E_TMP/home" QT_QPA_PLATFORM=xcb \
    "$command" >"$E2E_OUTPUT" 2>&1 &
E2E_PROGRAM_PID=$!
e2e_wait_for_window
e2e_wait "$E2E_TIMEOUT" test -s "$E2E_LOG" || e2e_fail "no start line in $E2E_LOG"
[[ "$(cat "$E2E_LOG")" =~ ^Am\ .+\ um\ .+\ wurde\ das\ Programm\ gestartet\.\ $'\r'$ ]] \
    || e2e_fail "start line: $(cat -A "$E2E_LOG")"
# An error box is a window captioned "Tessaro".
if xdotool search --onlyvisible --name '^Tessaro$' >/dev/null 2>&1; then
    e2e_fail "an error box came up"
fi

[ "$(xprop -id "$E2E_WINDOW" WM_CLASS)" = "WM_CLASS(STRING) = \"quirindo\", \"$id\"" ] \
    || e2e_fail "class: $(xprop -id "$E2E_WINDOW" WM_CLASS)"
[ "$(xprop -id "$E2E_WINDOW" _KDE_NET_WM_DESKTOP_FILE)" = "_KDE_NET_WM_DESKTOP_FILE(UTF8_STRING) = \"$id\"" ] \
    || e2e_fail "desktop file name: $(xprop -id "$E2E_WINDOW" _KDE_NET_WM_DESKTOP_FILE)"

e2e_click "$E2E_ENDE_X" "$E2E_ENDE_Y"
status=0
e2e_wait_for_exit || status=$?
[ "$status" -eq 0 ] || e2e_fail "the program ended with status $status"
[ "$(wc -l <"$E2E_LOG")" -eq 2 ] && grep -q ' wurde das Programm beendet !' "$E2E_LOG" \
    || e2e_fail "no end line: $(cat -A "$E2E_LOG")"
