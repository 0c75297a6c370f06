#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end on Windows, under Wine: the installer built by ./package-windows
# installs the game silently into a fresh Wine prefix whose user has a name
# with letters outside ASCII, in Wine's German locale. The game is started as
# the Start menu's entry "Quirindo" starts it, under Xvfb, with the clock
# frozen as in the Linux end-to-end tests (secret 8699), and checked:
# - the window "Quirindo…", centred, and a screenshot of the board after
#   three rows, which matches the Linux board (docs/board.png) within the
#   tolerance of anti-aliasing outside the controls that Windows' style draws
#   (buttons, fields) and the stopwatch;
# - a won game (rows by mouse and by keyboard) and a lost one after
#   "Neustart", then "ENDE";
# - the log in that user's %APPDATA%\Marlwick\Kolvane.log: CR LF, the
#   frozen date and time as Wine's German locale writes them, the summary
#   and the end line after "ENDE";
# - the error box "Tessaro" when the game itself is started without the
#   folder; the Start menu's entry then creates the folder (the launcher, as
#   for a user other than the one who installed) and the game writes its log;
# - a silent uninstall: the program, its entry and its registration gone,
#   the log still there.
# The screenshot of the board goes to OUTPUT_FOLDER/windows-wine.png.
#
# The Wine server is started once, before the first program, and the test
# waits until a program runs in the prefix. A program that Wine's loader did
# not start is started once more, and the output says so: a failure of the
# harness. A failure of the game or the installer is never tried again.
# Usage: windows.sh SETUP_EXE OUTPUT_FOLDER
set -euo pipefail
setup=$(realpath "$1")
out=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
mkdir -p "$out"
rm -f "$out/windows-wine.png"

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[ -x "$wine" ] || e2e_fail "wine64 is missing (Debian package wine64)"
command -v compare >/dev/null || e2e_fail "ImageMagick is missing (Debian package imagemagick)"

e2e_start_x
export WINEPREFIX="$E2E_TMP/wine"
export WINEDEBUG=-all
# No Mono, no Gecko (nothing asks for them), and no menu entries on the
# Linux desktop for what is installed.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export USER="Zoë Łukasiewicz"
export LC_ALL=de_DE.UTF-8 TZ=UTC
cleanup_windows() {
    "$wineserver" -k 2>/dev/null || true
    e2e_cleanup
}
trap cleanup_windows EXIT

# What Wine's loader prints when it could not start a program at all.
not_started='^(wine: (could not|cannot|failed to|chdir)|wine client error)'
# win_run NAME COMMAND...: runs a Windows program and returns its status;
# its output goes to $E2E_TMP/NAME.out. Started once more only when Wine did
# not start it.
win_run() {
    local name=$1 status=0
    shift
    "$wine" "$@" >"$E2E_TMP/$name.out" 2>&1 </dev/null || status=$?
    if [ "$status" -ne 0 ] && grep -qE "$not_started" "$E2E_TMP/$name.out"; then
        e2e_retried "Wine did not start $name (status $status: $(grep -E "$not_started" "$E2E_TMP/$name.out" | head -n1)); starting it once more"
        status=0
        "$wine" "$@" >"$E2E_TMP/$name.out" 2>&1 </dev/null || status=$?
    fi
    return "$status"
}

# The server once for the whole test, then the prefix; ready when a program
# runs in it. wineboot and cmd end by themselves; the bounds only catch a hang.
started=$SECONDS
mkdir -p "$WINEPREFIX"
"$wineserver" -p || e2e_fail "the Wine server did not start"
timeout 600 "$wine" wineboot --init </dev/null >"$E2E_TMP/wineboot.out" 2>&1 \
    || e2e_fail "wineboot: $(cat "$E2E_TMP/wineboot.out")"
timeout 120 bash -c "$(declare -f win_run e2e_retried); wine=$wine not_started='$not_started' E2E_TMP='$E2E_TMP' win_run ready cmd /c exit" \
    || e2e_fail "no program runs in the Wine prefix: $(cat "$E2E_TMP/ready.out" 2>/dev/null)"
echo "The Wine prefix was ready after $((SECONDS - started)) s"

c=$WINEPREFIX/drive_c
profile=$c/users/$USER
[ -d "$profile" ] || e2e_fail "no user folder $profile: $(ls "$c/users")"
appdata=$profile/AppData/Roaming
E2E_LOG=$appdata/Marlwick/Kolvane.log
installed=$c/Program\ Files/Quirindo
entry='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Quirindo.lnk'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quirindo'

# --- Silent install.
started=$SECONDS
timeout 600 bash -c "$(declare -f win_run e2e_retried); wine=$wine not_started='$not_started' E2E_TMP='$E2E_TMP' win_run setup '$setup' /S" \
    || e2e_fail "the silent install failed: $(cat "$E2E_TMP/setup.out")"
echo "Installed silently in $((SECONDS - started)) s"
for file in quirindo.exe quirindo-start.exe uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll \
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
    licences/GPL-3.0-or-later.txt licences/Qt/LGPL-3.0-only.txt licences/OFL-ComicNeue.txt; do
    [ -f "$installed/$file" ] || e2e_fail "not installed: $file"
done
[ -f "$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quirindo.lnk" ] || e2e_fail "no Start menu entry Quirindo"
[ -d "$appdata/Marlwick" ] || e2e_fail "the installer did not create %APPDATA%\\Marlwick of the user who installs"
registered() {
    win_run reg reg query "$uninstall_key" /v "$1" || return 1
    tr -d '\r' <"$E2E_TMP/reg.out" | grep -qE "^ *$1 +REG_[A-Z_]+ +$2\$"
}
registered DisplayName Quirindo || e2e_fail "not registered: $(cat "$E2E_TMP/reg.out")"
registered Publisher Marlwick || e2e_fail "no publisher: $(cat "$E2E_TMP/reg.out")"
registered DisplayVersion '[0-9]+\.[0-9]+\.[0-9]+' || e2e_fail "no version: $(cat "$E2E_TMP/reg.out")"
registered DisplayIcon '.*quirindo\.exe,0' || e2e_fail "no icon: $(cat "$E2E_TMP/reg.out")"
registered UninstallString '.*uninstall\.exe"?' || e2e_fail "no uninstaller: $(cat "$E2E_TMP/reg.out")"
echo "PASS: installed silently for $USER: program, Start menu entry, registration, log folder"

# The game's processes in this prefix (Wine names each after its program).
game_pids() {
    local pid
    for pid in $(pgrep -x quirindo.exe 2>/dev/null); do
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
    done
    return 0
}
game_ended() { [ -z "$(game_pids)" ]; }

# start_game HOW: the game on the frozen clock, through the Start menu's
# entry (HOW=entry) or as quirindo.exe itself (HOW=game); waits for its
# window unless NO_WINDOW=1.
start_game() {
    local program
    case $1 in
    entry) program=$entry ;;
    game) program='C:\Program Files\Quirindo\quirindo.exe' ;;
    esac
    E2E_OUTPUT="$E2E_TMP/start-$1.out"
    LD_PRELOAD="$(e2e_faketime_library)" FAKETIME_FMT=%s FAKETIME="$E2E_SECOND" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        win_run "start-$1" start "$program" || e2e_fail "start $program: $(cat "$E2E_OUTPUT")"
    E2E_PROGRAM_PID=""
    e2e_wait "$E2E_TIMEOUT" eval '[ -n "$(game_pids)" ]' || e2e_fail "the game did not start: $(cat "$E2E_OUTPUT")"
    E2E_PROGRAM_PID=$(game_pids | head -n1)
    [ "${NO_WINDOW:-}" = 1 ] || e2e_wait_for_window
}

end_game() {
    e2e_click "$E2E_ENDE_X" "$E2E_ENDE_Y"
    e2e_wait "$E2E_TIMEOUT" game_ended || e2e_fail "the game did not end after ENDE"
    E2E_PROGRAM_PID=""
}

# One step of the wait for the end of a game that cannot write its log:
# each error box "Tessaro" on the way is closed with Return.
ended_closing_boxes() {
    game_ended && return 0
    local box
    box=$(xdotool search --onlyvisible --name '^Tessaro$' 2>/dev/null | head -n1)
    if [ -n "$box" ]; then
        xdotool windowfocus "$box" 2>/dev/null && e2e_key Return
    fi
    return 1
}

# The frozen second, 2001-09-09 01:46:40 UTC, as Wine's German locale
# writes it: its short date (d.M.yyyy or dd.MM.yyyy) and long time.
log_time='Am 0?9\.0?9\.2001 um 01:46:40'

# --- A won and a lost game, started as the Start menu starts it.
start_game entry
caption="Quirindo$(printf '%105s' '')Marlwick"
[ "$(xprop -id "$E2E_WINDOW" _NET_WM_NAME)" = "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" ] \
    || e2e_fail "caption: $(xprop -id "$E2E_WINDOW" _NET_WM_NAME)"
geometry=$(xdotool getwindowgeometry "$E2E_WINDOW")
[[ "$geometry" =~ Position:\ ([0-9]+),([0-9]+).*Geometry:\ ([0-9]+)x([0-9]+) ]] || e2e_fail "geometry: $geometry"
x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]} width=${BASH_REMATCH[3]} height=${BASH_REMATCH[4]}
[ "$width" = 616 ] && [ "$height" = 487 ] || e2e_fail "client area ${width}x$height, not 616x487"
# Centred as Windows centres: the frame (a caption above) on the screen.
centre_x=$((x + width / 2)) centre_y=$((y + height / 2))
[ "${centre_x#-}" -ge 620 ] && [ "$centre_x" -le 660 ] && [ "$centre_y" -ge 500 ] && [ "$centre_y" -le 560 ] \
    || e2e_fail "not centred: $geometry"
e2e_wait "$E2E_TIMEOUT" test -s "$E2E_LOG" || e2e_fail "no start line in the log"

# Row 1 by keyboard, rows 2 and 3 by mouse; then the board as docs/board.png
# shows it on Linux.
# Without a window manager the keys go to the window under the pointer: a
# click on the heading, which takes no focus, leaves it on "Prüfung 1".
e2e_click 300 30
e2e_guess_by_tab 1 1234
e2e_guess_by_clicks 2 9869
e2e_guess_by_clicks 3 1690
# row_marks K: the picture of row K's marks (its panel on the right).
row_marks() {
    import -window "$E2E_WINDOW" -crop "233x64+375+$((360 - 72 * ($1 - 1)))" +repage "$E2E_TMP/row$1.png" 2>/dev/null
}
# row_evaluated K: row K's marks are no longer those of row 5, which is
# never evaluated before the last row.
row_evaluated() {
    row_marks "$1" && row_marks 5 || return 1
    [ "$(compare -metric AE "$E2E_TMP/row$1.png" "$E2E_TMP/row5.png" null: 2>&1)" != 0 ]
}
e2e_wait "$E2E_TIMEOUT" row_evaluated 3 || e2e_fail "row 3 was not evaluated"
import -window "$E2E_WINDOW" "$E2E_TMP/board.png"
# Left out: what Windows' style draws (the check buttons, the fields in
# their panels, "ENDE", "Neustart", "Hilfe", "Schwer") and the stopwatch.
mask=(-fill black
    -draw 'rectangle 7,71 368,426' -draw 'rectangle 472,432 609,481' -draw 'rectangle 7,430 144,479'
    -draw 'rectangle 544,8 609,41' -draw 'rectangle 8,8 73,41' -draw 'rectangle 264,430 465,479')
convert "$E2E_TMP/board.png" -crop 616x487+0+0 +repage "${mask[@]}" "$E2E_TMP/board-masked.png"
convert "$here/../../docs/board.png" -crop 616x487+0+0 +repage "${mask[@]}" "$E2E_TMP/reference-masked.png"
differing=$(compare -metric AE -fuzz 10% "$E2E_TMP/board-masked.png" "$E2E_TMP/reference-masked.png" \
    "$E2E_TMP/board-difference.png" 2>&1) || true
cp "$E2E_TMP/board.png" "$out/windows-wine.png"
[[ "$differing" =~ ^[0-9]+$ ]] || e2e_fail "the board could not be compared: $differing"
# At most 1 % of the pixels: the edges of text that Windows renders with
# its own anti-aliasing.
if [ "$differing" -gt $((616 * 487 / 100)) ]; then
    cp "$E2E_TMP/board-difference.png" "$out/windows-wine-difference.png"
    e2e_fail "the board differs from docs/board.png in $differing pixels (see $out/windows-wine-difference.png)"
fi
echo "PASS: the window, centred, and the board as on Linux ($differing pixels differ; $out/windows-wine.png)"

# expect_result_picture: a picture covers the board ("ENDE" is gone), then
# the board returns.
expect_result_picture() {
    e2e_wait "$E2E_TIMEOUT" eval '[ "$(e2e_pixel "$E2E_ENDE_X" "$E2E_ENDE_Y")" != "$board" ]' \
        || e2e_fail "no result picture over the board ($1)"
    e2e_wait "$E2E_TIMEOUT" eval '[ "$(e2e_pixel "$E2E_ENDE_X" "$E2E_ENDE_Y")" = "$board" ]' \
        || e2e_fail "the board did not come back ($1)"
}
board=$(e2e_pixel "$E2E_ENDE_X" "$E2E_ENDE_Y")

# Row 4 by mouse wins.
e2e_guess_by_clicks 4 8699
expect_result_picture won
# "Neustart", then five rows that miss the new secret: lost. The second
# game's secret follows the first from the frozen clock, so these rows miss
# it on every run alike.
e2e_click 75 455
e2e_wait "$E2E_TIMEOUT" eval '! row_evaluated 1' || e2e_fail "no new game after Neustart"
for k in 1 2 3 4 5; do
    e2e_guess_by_clicks "$k" "${k}${k}${k}${k}"
done
expect_result_picture lost
end_game
e2e_expect_log "wurde das Programm gestartet\\. " \
    " wurden 2 Spiele gemacht\\. Davon waren \\| 1 Level Leicht i\\.O\\. \\| 1 Level Leicht n\\.i\\.O\\. \\| 0Level Schwer i\\.O\\. \\| 0 Level Schwer n\\.i\\.O\\. " \
    " wurde das Programm beendet !"
grep -qvE "^$log_time " "$E2E_LOG" && e2e_fail "a line not at the frozen time in Wine's German format: $(cat -A "$E2E_LOG")"
echo "PASS: a won and a lost game by mouse and keyboard; the log, $(wc -l <"$E2E_LOG") lines with CR LF:"
cat -A "$E2E_LOG"
cp "$E2E_LOG" "$out/windows-wine-Kolvane.log"

# --- The game itself without the folder: the error box "Tessaro". Then the
# Start menu's entry, as a user other than the one who installed: the
# launcher creates the folder, and the game writes its start line.
mv "$appdata/Marlwick" "$appdata/Marlwick-played"
NO_WINDOW=1 start_game game
e2e_wait "$E2E_TIMEOUT" e2e_error_box_present || e2e_fail "no error box Tessaro without the folder Marlwick"
box=$(xdotool search --onlyvisible --name '^Tessaro$' | head -n1)
xdotool windowfocus "$box" 2>/dev/null || true
e2e_key Return
e2e_wait "$E2E_TIMEOUT" e2e_error_box_gone || e2e_fail "the error box did not close"
e2e_wait_for_window
e2e_click "$E2E_ENDE_X" "$E2E_ENDE_Y"
e2e_wait "$E2E_TIMEOUT" ended_closing_boxes || e2e_fail "the game without its folder did not end after ENDE"
E2E_PROGRAM_PID=""
[ ! -e "$appdata/Marlwick" ] || e2e_fail "the game created the folder Marlwick itself"
echo "PASS: without the folder the game showed the error box Tessaro and created nothing"

start_game entry
e2e_wait "$E2E_TIMEOUT" test -s "$E2E_LOG" || e2e_fail "the launcher did not create the folder, or no start line"
end_game
e2e_expect_log "wurde das Programm gestartet\\. " " wurde das Programm beendet !"
echo "PASS: the Start menu's entry created the folder Marlwick and the game wrote its log"

# --- Silent uninstall: the uninstaller copies itself away and ends; the
# copy removes the installation.
win_run uninstall "C:\\Program Files\\Quirindo\\uninstall.exe" /S || e2e_fail "uninstall: $(cat "$E2E_TMP/uninstall.out")"
e2e_wait "$E2E_TIMEOUT" eval '[ ! -e "$installed" ]' || e2e_fail "still installed: $(find "$installed" | head)"
[ ! -e "$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quirindo.lnk" ] || e2e_fail "the Start menu entry stayed"
win_run reg reg query "$uninstall_key" && e2e_fail "still registered"
[ -s "$E2E_LOG" ] && [ -s "$appdata/Marlwick-played/Kolvane.log" ] || e2e_fail "uninstalling removed the log"
echo "PASS: uninstalled silently; the log stayed"
