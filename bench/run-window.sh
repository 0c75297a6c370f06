#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the game's window under an Xvfb of its own, from outside the
# programs (bench/xwatch), and writes one file of "key=value" figures per
# run into the folder given: the start-up against the bare Qt window and a
# window of the game's controls alone, and the running stopwatch against
# the stopwatch floor (bench/stopwatch_floor), quiet and beside
# `stress-ng --cpu 2`, at each Qt scale factor given; and full-window
# repaints of the game as it sends its frames to the X server (in the
# request, ui/FrameTransport.h) against the same game as Qt would send them
# (shared memory, bench/quirindo_mitshm): the window uncovered, and the
# legend shown over the board and gone again.
#
# Usage: bench/run-window.sh BUILD_DIR OUT_DIR PAIRS STOPWATCH_ROUNDS STOPWATCH_SECONDS SCALES REPAINT_ROUNDS [OTHER_GAME]
# SCALES: QT_SCALE_FACTOR values separated by blanks, e.g. "1 2".
# OTHER_GAME: another build of the game (for example an older commit's),
# whose stopwatch is run in turn with the floor and the game.
# Called by ./benchmark; see docs/performance.md for the method.
set -euo pipefail

build=$1 out=$2 pairs=$3 stopwatch_rounds=$4 stopwatch_seconds=$5 scales=$6 repaint_rounds=$7 other=${8:-}
xwatch=$build/bench/xwatch
readout=$build/bench/readout
bare=$build/bench/bare_window
controls=$build/bench/controls_window
floor=$build/bench/stopwatch_floor
game=$build/ui/quirindo
game_mitshm=$build/bench/quirindo_mitshm
for program in "$xwatch" "$readout" "$bare" "$controls" "$floor" "$game" "$game_mitshm" ${other:+"$other"}; do
    [ -x "$program" ] || { echo "bench: $program is missing" >&2; exit 1; }
done
mkdir -p "$out"
rm -f "$out"/*.txt "$out"/*.ppm

# A private X server.
scratch=$(mktemp -d /tmp/quirindo-bench.XXXXXX)
xvfb_pid=
# stress-ng with one busy worker per core loads the machine beside the
# programs; it ends by itself if this script is killed.
load_pid=
load_on() {  # load_on SECONDS: at most that long
    stress-ng --cpu 2 --timeout "$1" --quiet &
    load_pid=$!
}
load_off() {
    if [ -n "$load_pid" ]; then
        kill -TERM "$load_pid" 2>/dev/null || true
        wait "$load_pid" 2>/dev/null || true
        load_pid=
    fi
}
cleanup() {
    load_off
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
source "$(dirname "$0")/xvfb.sh"
bench_start_xvfb "$scratch"

# Both programs see the same small environment: the game writes its log
# into a throw-away application-data folder.
mkdir -p "$scratch/data/Marlwick" "$scratch/runtime" "$scratch/home"
chmod 700 "$scratch/runtime"
scale=1
run() {
    env -i PATH="$PATH" HOME="$scratch/home" LANG=de_DE.UTF-8 DISPLAY="$display" QT_QPA_PLATFORM=xcb \
        QT_SCALE_FACTOR="$scale" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime" "$@"
}
startup() {  # startup NAME OUTFILE
    local program
    case $1 in
        bare) program=$bare ;;
        controls) program=$controls ;;
        game) program=$game ;;
    esac
    run "$xwatch" --focus --settle 2 --idle 5 -- "$program" > "$2"
    echo "loadavg=$(cut -d ' ' -f 1 /proc/loadavg)" >> "$2"
}

echo "Start-up, memory and idle: 1 warm-up round, then $pairs rounds of the bare window, the controls and the game"
for name in bare controls game; do
    startup "$name" "$scratch/warm-$name.txt"
done
# The six orders in turn, so that a slow drift of the machine hits all alike.
orders=("bare controls game" "game controls bare" "controls game bare" "bare game controls"
        "game bare controls" "controls bare game")
for i in $(seq "$pairs"); do
    for name in ${orders[$(((i - 1) % 6))]}; do
        startup "$name" "$out/$name.$i.txt"
    done
    printf '  round %d: map %s / %s / %s ms\n' "$i" "$(sed -n 's/^map_ms=//p' "$out/bare.$i.txt")" \
        "$(sed -n 's/^map_ms=//p' "$out/controls.$i.txt")" "$(sed -n 's/^map_ms=//p' "$out/game.$i.txt")"
done

at_scale() {  # at_scale X,Y,...: the coordinates times the scale factor
    echo "$1" | awk -F, -v s="$scale" '{ for (i = 1; i <= NF; i++) $i = $i * s } 1' OFS=,
}

# Full-window repaints, the machine as it is: 10 times the window covered
# by another and uncovered, then 5 times (after one showing that decodes
# it) the legend at a click on "Hilfe" (Button8, 544,8 65x33), shown for 3 s.
repaint_run() {  # repaint_run PROGRAM OUTFILE
    run "$xwatch" --focus --settle 2 --idle 1 --server-pid "$xvfb_pid" --expose 10 \
        --picture "$(at_scale 576,24)" --pictures 5 -- "$1" > "$2"
    echo "loadavg=$(cut -d ' ' -f 1 /proc/loadavg)" >> "$2"
    printf '  %s: uncovered %s ms, CPU %s + %s ms; picture %s ms, CPU %s + %s ms; board CPU %s + %s ms\n' \
        "$(basename "$2" .txt)" "$(sed -n 's/^expose_ms=//p' "$2")" "$(sed -n 's/^expose_cpu_ms=//p' "$2")" \
        "$(sed -n 's/^expose_server_cpu_ms=//p' "$2")" "$(sed -n 's/^picture_ms=//p' "$2")" \
        "$(sed -n 's/^picture_cpu_ms=//p' "$2")" "$(sed -n 's/^picture_server_cpu_ms=//p' "$2")" \
        "$(sed -n 's/^board_cpu_ms=//p' "$2")" "$(sed -n 's/^board_server_cpu_ms=//p' "$2")"
}
repaint_names=(game mitshm)
repaint_programs=("$game" "$game_mitshm")
echo "Full-window repaints: $repaint_rounds rounds at each scale of $scales; each round runs the game and the" \
    "game with Qt's shared memory, in an order turned by one each round"
for scale in $scales; do
    for i in $(seq "$repaint_rounds"); do
        for k in 0 1; do
            j=$(((k + i) % 2))
            repaint_run "${repaint_programs[$j]}" "$out/rp-${repaint_names[$j]}-s$scale.$i.txt"
        done
    done
done

# The stopwatch: a real click on "Prüfung 1" (Button1, 247,359 121x65) with
# every field at "0"; the display StaticText2 is at 264,430 201x49 (in the
# window's pixels; on the screen times the scale factor). The floor starts
# its reading at a click on the same place. Each program is stopped
# $stopwatch_seconds s after the display's first frame, and the game's first
# and last frames are read off the screen (bench/readout).
stopwatch_run() {  # stopwatch_run PROGRAM OUTFILE_STEM
    local program=$1 stem=$2 expected
    run "$xwatch" --focus --settle 2 --idle 1 --click "$(at_scale 307,391)" --region "$(at_scale 264,430,201,49)" \
        --run "$stopwatch_seconds" --grab-first "$stem.first.ppm" --grab "$stem.ppm" -- "$program" > "$stem.txt"
    echo "loadavg=$(cut -d ' ' -f 1 /proc/loadavg)" >> "$stem.txt"
    if ! grep -qx 'run_started=1.000' "$stem.txt"; then
        echo "  $(basename "$stem"): the stopwatch did not start (the first guess won?)"
        return
    fi
    if [ "$program" != "$floor" ]; then
        run "$readout" "$stem.first.ppm" 0 100 | sed 's/^/first_/' >> "$stem.txt"
        expected=$(awk -v s="$stopwatch_seconds" 'BEGIN { printf "%d", s * 100 }')
        run "$readout" "$stem.ppm" $((expected - 300)) $((expected + 300)) >> "$stem.txt"
    fi
    rm -f "$stem.first.ppm" "$stem.ppm"
    printf '  %s: CPU %s ms/s, %s wake-ups/s, %s frames/s' "$(basename "$stem")" \
        "$(sed -n 's/^run_cpu_ms_per_s=//p' "$stem.txt")" "$(sed -n 's/^run_wakeups_per_s=//p' "$stem.txt")" \
        "$(sed -n 's/^run_display_frames_per_s=//p' "$stem.txt")"
    if grep -q '^reading=' "$stem.txt"; then
        printf '; first frame %s s, after %s s %s s (pixel distances %s, %s)' \
            "$(sed -n 's/^first_reading=//p' "$stem.txt")" "$stopwatch_seconds" \
            "$(sed -n 's/^reading=//p' "$stem.txt")" "$(sed -n 's/^first_distance=//p' "$stem.txt")" \
            "$(sed -n 's/^distance=//p' "$stem.txt")"
    fi
    echo
}
names=(floor game)
programs=("$floor" "$game")
if [ -n "$other" ]; then
    names+=(other)
    programs+=("$other")
fi
count=${#names[@]}
echo "Stopwatch: $stopwatch_rounds rounds at each scale of $scales; each round runs ${names[*]} for" \
    "$stopwatch_seconds s each, in an order turned by one each round, quiet and then beside stress-ng --cpu 2"
for scale in $scales; do
    for i in $(seq "$stopwatch_rounds"); do
        for condition in quiet loaded; do
            if [ "$condition" = loaded ]; then
                load_on $((count * (stopwatch_seconds + 30) + 60))
            fi
            for k in $(seq 0 $((count - 1))); do
                j=$(((k + i) % count))
                stopwatch_run "${programs[$j]}" "$out/sw-${names[$j]}-s$scale-$condition.$i"
            done
            load_off
        done
    done
done
