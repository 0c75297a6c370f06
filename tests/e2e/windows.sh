#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end on Windows, under Wine: the installer built by ./package-windows
# in a fresh Wine prefix whose user has a name with letters outside ASCII, in
# Wine's German locale, under Xvfb. Checked:
# - the folder: another folder than Program Files (/D=C:\Quirindo) is
#   refused, silently with exit status 2, on screen with a German message;
#   nothing is installed either way;
# - the setup on screen, page by page: the licence page with our header
#   picture, the installation, the finish page with our picture and
#   "Quirindo starten", which starts the game through the launcher (which
#   creates the log's folder: the test removes it first);
# - a silent install over it, which starts no game; then the game is started
#   as the Start menu's entry "Quirindo" starts it, with the clock frozen as
#   in the Linux end-to-end tests (secret 8699), and checked:
# - the window "Quirindo…", centred, and its root in UI Automation: a window
#   with the caption's name and the class quirindo::TfmZahl (uia-root.cpp);
# - a digit field's context menu in German (Qt's translation installed
#   beside the game): its "&Ausschneiden" cuts the field's digit;
# - a screenshot of the board after three rows, which matches the Linux
#   board (docs/board.png) within the tolerance of anti-aliasing outside the
#   controls that Windows' style draws (buttons, fields) and the stopwatch;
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
# Screenshots go to OUTPUT_FOLDER: windows-wine.png (the board),
# windows-menu-de.png (the context menu), windows-setup-refused.png,
# windows-setup-licence.png and windows-setup-finish.png (the setup's pages).
#
# The Wine server is started once, before the first program, and the test
# waits until a program runs in the prefix. A program that Wine's loader did
# not start is started once more, and the output says so: a failure of the
# harness. A failure of the game or the installer is never tried again.
# Every Windows program runs with a time limit (UI Automation's check with
# E2E_TIMEOUT: Qt's provider can deadlock under Wine).
# Usage: windows.sh SETUP_EXE OUTPUT_FOLDER
set -euo pipefail
setup=$(realpath "$1")
out=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
mkdir -p "$out"
rm -f "$out"/windows-*.png

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
compiler=x86_64-w64-mingw32-g++-posix
[ -x "$wine" ] || e2e_fail "wine64 is missing (Debian package wine64)"
command -v compare >/dev/null || e2e_fail "ImageMagick is missing (Debian package imagemagick)"
command -v "$compiler" >/dev/null || e2e_fail "mingw-w64 is missing (Debian package g++-mingw-w64-x86-64-posix)"

e2e_start_x
# The UI Automation client of the check below, a Windows program of ours.
"$compiler" -std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror -municode -static -o "$E2E_TMP/uia-root.exe" \
    "$here/uia-root.cpp" -lole32 -loleaut32 || e2e_fail "uia-root.cpp did not build"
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
# not start it. Ended after WIN_LIMIT seconds (600 unless set), status 124.
win_run() {
    local name=$1 status=0
    shift
    timeout "${WIN_LIMIT:-600}" "$wine" "$@" >"$E2E_TMP/$name.out" 2>&1 </dev/null || status=$?
    if [ "$status" -ne 0 ] && grep -qE "$not_started" "$E2E_TMP/$name.out"; then
        e2e_retried "Wine did not start $name (status $status: $(grep -E "$not_started" "$E2E_TMP/$name.out" | head -n1)); starting it once more"
        status=0
        timeout "${WIN_LIMIT:-600}" "$wine" "$@" >"$E2E_TMP/$name.out" 2>&1 </dev/null || status=$?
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
WIN_LIMIT=120 win_run ready cmd /c exit \
    || e2e_fail "no program runs in the Wine prefix: $(cat "$E2E_TMP/ready.out" 2>/dev/null)"
echo "The Wine prefix was ready after $((SECONDS - started)) s"

c=$WINEPREFIX/drive_c
profile=$c/users/$USER
[ -d "$profile" ] || e2e_fail "no user folder $profile: $(ls "$c/users")"
appdata=$profile/AppData/Roaming
E2E_LOG=$appdata/Marlwick/Kolvane.log
installed=$c/Program\ Files/Quirindo
entry='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Quirindo.lnk'
entry_file=$c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Quirindo.lnk
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quirindo'
pictures=$here/../../assets/installer

# Nothing of the game on the machine, in the folder refused neither.
nothing_installed() {
    [ ! -e "$installed" ] && [ ! -e "$c/Quirindo" ] && [ ! -e "$entry_file" ] || return 1
    ! win_run reg reg query "$uninstall_key"
}

# setup_start NAME ARGUMENT...: the setup on screen, in the background
# (setup_pid), its output in $E2E_TMP/NAME.out; waits for its window
# "Installation von Quirindo" (setup_window), which a message box of its
# own also bears.
setup_start() {
    local name=$1
    shift
    timeout 600 "$wine" "$setup" "$@" >"$E2E_TMP/$name.out" 2>&1 </dev/null &
    setup_pid=$!
    e2e_wait "$E2E_TIMEOUT" setup_window_found \
        || e2e_fail "no window 'Installation von Quirindo' ($name): $(cat "$E2E_TMP/$name.out")"
}
setup_window_found() {
    setup_window=$(xdotool search --onlyvisible --name '^Installation von Quirindo ?$' 2>/dev/null | head -n1)
    [ -n "$setup_window" ]
}
# setup_keys KEY...: keys to the setup's window.
setup_keys() {
    xdotool windowfocus --sync "$setup_window" 2>/dev/null || true
    e2e_key "$@"
}
# setup_wait: waits for the setup on screen to end; its exit status goes to
# setup_exit.
setup_wait() {
    e2e_wait "$E2E_TIMEOUT" e2e_gone "$setup_pid" || e2e_fail "the setup did not end"
    setup_exit=0
    wait "$setup_pid" || setup_exit=$?
}
# setup_shows PICTURE WxH+X+Y: that part of the setup's window holds the
# picture (a file of assets/installer) unscaled, but for a few pixels.
setup_shows() {
    local found
    import -window "$setup_window" -crop "$2" +repage "$E2E_TMP/setup-part.png" 2>/dev/null || return 1
    found=$(compare -metric AE -fuzz 5% -subimage-search "$E2E_TMP/setup-part.png" "$pictures/$1" null: 2>&1) || true
    [[ "$found" =~ ^([0-9]+)\ @ ]] && [ "${BASH_REMATCH[1]}" -le "$(identify -format '%[fx:int(w*h/100)]' "$pictures/$1")" ]
}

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

# --- Only Program Files: another folder is refused, silently with exit
# status 2, on screen with the reason in German; nothing is installed.
status=0
win_run setup-refused "$setup" /S '/D=C:\Quirindo' || status=$?
[ "$status" = 2 ] || e2e_fail "a silent install into C:\\Quirindo ended with status $status, not 2: $(cat "$E2E_TMP/setup-refused.out")"
nothing_installed || e2e_fail "a silent install into C:\\Quirindo installed something"
setup_start setup-refused-on-screen '/D=C:\Quirindo'
import -window "$setup_window" "$out/windows-setup-refused.png" 2>/dev/null
setup_keys Return
setup_wait
[ "$setup_exit" = 2 ] || e2e_fail "the refused setup on screen ended with status $setup_exit, not 2"
nothing_installed || e2e_fail "the refused setup on screen installed something"
echo "PASS: C:\\Quirindo refused, silently and on screen (status 2); nothing installed"

# --- The setup on screen: the licence page with our header, "Annehmen",
# the installation, the finish page with our picture; "Fertigstellen" with
# "Quirindo starten" checked starts the game through the launcher, which
# creates the log's folder (removed first, as for a user who did not
# install).
setup_start setup-pages
geometry=$(xdotool getwindowgeometry "$setup_window")
[[ "$geometry" =~ Geometry:\ ([0-9]+)x ]] || e2e_fail "setup geometry: $geometry"
setup_width=${BASH_REMATCH[1]}
e2e_wait "$E2E_TIMEOUT" setup_shows header-100.bmp "230x80+$((setup_width - 230))+0" \
    || e2e_fail "the setup's header does not show assets/installer/header-100.bmp"
import -window "$setup_window" "$out/windows-setup-licence.png" 2>/dev/null
setup_keys Return
# The finish page comes after the whole installation, 50 MB unpacked: 10 s
# on a quiet machine, up to 96 s beside stress-ng --cpu 2 on a busy one. So
# its own bound, thrice that, which keeps a failure inside CTest's limit.
started=$SECONDS
e2e_wait 300 setup_shows finish-100.bmp 200x330+0+0 \
    || e2e_fail "no finish page with assets/installer/finish-100.bmp"
echo "Installed on screen: the finish page came $((SECONDS - started)) s after \"Annehmen\""
import -window "$setup_window" "$out/windows-setup-finish.png" 2>/dev/null
[ -d "$appdata/Marlwick" ] || e2e_fail "the installer did not create %APPDATA%\\Marlwick of the user who installs"
rm -r "$appdata/Marlwick"
setup_keys Return
setup_wait
[ "$setup_exit" = 0 ] || e2e_fail "the setup on screen ended with status $setup_exit: $(cat "$E2E_TMP/setup-pages.out")"
E2E_OUTPUT=$E2E_TMP/setup-pages.out
e2e_wait "$E2E_TIMEOUT" eval '[ -n "$(game_pids)" ]' || e2e_fail "the finish page started no game"
E2E_PROGRAM_PID=$(game_pids | head -n1)
e2e_wait_for_window
e2e_wait "$E2E_TIMEOUT" test -s "$E2E_LOG" || e2e_fail "the finish page's game wrote no start line: not through the launcher?"
end_game
e2e_expect_log "wurde das Programm gestartet\\. " " wurde das Programm beendet !"
rm -r "$appdata/Marlwick"
echo "PASS: the setup's pages with our pictures; \"Quirindo starten\" started the game through the launcher"

# --- Silent install, over the one before.
started=$SECONDS
win_run setup "$setup" /S || e2e_fail "the silent install failed: $(cat "$E2E_TMP/setup.out")"
echo "Installed silently in $((SECONDS - started)) s"
for file in quirindo.exe quirindo-start.exe uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll translations/qtbase_de.qm \
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
    licences/GPL-3.0-or-later.txt licences/Qt/LGPL-3.0-only.txt licences/OFL-ComicNeue.txt \
    licences/GCC/GPL-3.0.txt licences/GCC/GCC-exception-3.1.txt licences/winpthreads/COPYING.txt; do
    [ -f "$installed/$file" ] || e2e_fail "not installed: $file"
done
grep -q "GCC RUNTIME LIBRARY EXCEPTION" "$installed/licences/GCC/GCC-exception-3.1.txt" \
    && grep -q "Version 3.1, 31 March 2009" "$installed/licences/GCC/GCC-exception-3.1.txt" \
    || e2e_fail "licences/GCC/GCC-exception-3.1.txt is not the GCC Runtime Library Exception 3.1"
grep -q "mingw-w64-libraries/winpthreads/\*" "$installed/licences/winpthreads/COPYING.txt" \
    && grep -q "^ Permission is hereby granted, free of charge" "$installed/licences/winpthreads/COPYING.txt" \
    || e2e_fail "licences/winpthreads/COPYING.txt lacks the licence of winpthreads"
[ -f "$entry_file" ] || e2e_fail "no Start menu entry Quirindo"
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
echo "PASS: installed silently for $USER: program, translation, licences, Start menu entry, registration, log folder"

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
# The silent install started no game of its own: it would be up by now, as
# this one is, and it would keep the wait after "ENDE" from ending.
[ "$(game_pids | wc -l)" = 1 ] || e2e_fail "more than one game runs: $(game_pids | tr '\n' ' ')"

# --- UI Automation, as a screen reader on Windows asks first: the window's
# root answers as a window (control type 50032) named by its caption, of the
# class quirindo::TfmZahl. Wine answers nothing below the root (see
# uia-root.cpp), so nothing more is asked.
status=0
WIN_LIMIT=$E2E_TIMEOUT win_run uia "$E2E_TMP/uia-root.exe" "$caption" || status=$?
[ "$status" != 124 ] || e2e_fail "UI Automation did not answer in $E2E_TIMEOUT s: $(cat "$E2E_TMP/uia.out")"
[ "$status" = 0 ] || e2e_fail "UI Automation failed (status $status): $(cat "$E2E_TMP/uia.out")"
for answer in ControlType=50032 "Name=$caption" ClassName=quirindo::TfmZahl; do
    tr -d '\r' <"$E2E_TMP/uia.out" | grep -qxF "$answer" \
        || e2e_fail "UI Automation did not answer $answer: $(cat "$E2E_TMP/uia.out")"
done
echo "PASS: UI Automation's root: control type 50032 (window), the caption, class quirindo::TfmZahl; it answered:"
tr -d '\r' <"$E2E_TMP/uia.out" | sed 's/^/    /'

# Row 1 by keyboard, rows 2 and 3 by mouse; then the board as docs/board.png
# shows it on Linux.
# Without a window manager the keys go to the window under the pointer: a
# click on the heading, which takes no focus, leaves it on "Prüfung 1".
e2e_click 300 30

# --- Qt's own texts in German: the context menu of field 1. Its digit
# selected (Tab from "Prüfung 1" selects it), a right-click opens the menu;
# "a" is the German menu's "&Ausschneiden", which cuts the digit and closes
# the menu (the English one has no "a" and stays open). The field is then as
# empty as it was after BackSpace, but for the blinking cursor.
field_x=$(e2e_field_x 1) field_y=$(e2e_field_y 1)
field_part() { import -window "$E2E_WINDOW" -crop "34x40+$((field_x - 19))+$((field_y - 20))" +repage "$1" 2>/dev/null; }
e2e_key Tab BackSpace
field_part "$E2E_TMP/field-empty.png"
e2e_key 4 shift+Tab Tab
menu_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }
menu_windows >"$E2E_TMP/windows-before-menu"
menu_open() {
    menu=$(menu_windows | comm -13 "$E2E_TMP/windows-before-menu" - | head -n1)
    [ -n "$menu" ]
}
xdotool mousemove --window "$E2E_WINDOW" "$field_x" "$field_y" click 3
e2e_wait "$E2E_TIMEOUT" menu_open || e2e_fail "no context menu on field 1"
geometry=$(xdotool getwindowgeometry "$menu")
[[ "$geometry" =~ Position:\ ([0-9]+),([0-9]+).*Geometry:\ ([0-9]+)x([0-9]+) ]] || e2e_fail "menu geometry: $geometry"
# The menu with the field it belongs to.
left=$((x + field_x - 40)) top=$((y + field_y - 40))
import -window root -crop "$((BASH_REMATCH[1] + BASH_REMATCH[3] + 12 - left))x$((BASH_REMATCH[2] + BASH_REMATCH[4] + 12 - top))+$left+$top" \
    +repage "$out/windows-menu-de.png" 2>/dev/null
e2e_key a
e2e_wait "$E2E_TIMEOUT" eval '! xdotool getwindowname "$menu" >/dev/null 2>&1 || ! menu_windows | grep -qx "$menu"' \
    || e2e_fail "the context menu took no \"a\" for \"&Ausschneiden\": Qt's texts are not German (see $out/windows-menu-de.png)"
field_emptied() {
    field_part "$E2E_TMP/field-cut.png" || return 1
    [ "$(compare -metric AE -fuzz 10% "$E2E_TMP/field-cut.png" "$E2E_TMP/field-empty.png" null: 2>&1)" -le 60 ]
}
e2e_wait "$E2E_TIMEOUT" field_emptied || e2e_fail "\"&Ausschneiden\" left field 1 as it was"
echo "PASS: the context menu is German: \"&Ausschneiden\" cut field 1's digit ($out/windows-menu-de.png)"
# Then row 1 as typed: 1 into the empty field 1, Tab into the others.
e2e_key 1 Tab 2 Tab 3 Tab 4 shift+Tab shift+Tab shift+Tab shift+Tab space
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
