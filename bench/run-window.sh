#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the game's window against the bare Qt window (the toolkit's floor)
# and against a window of the game's controls alone, under an Xvfb of its
# own, from outside the programs (bench/xwatch), and writes one file of
# "key=value" figures per run into the folder given.
#
# Usage: bench/run-window.sh BUILD_DIR OUT_DIR PAIRS STOPWATCH_RUNS STOPWATCH_SECONDS
#                            [WAYS_ROUNDS WAYS_SECONDS PROGRAM...]
# The PROGRAMs are the game at the commits of bench/stopwatch-ways
# (bench/build-ways.sh), measured side by side in WAYS_ROUNDS rounds.
# Called by ./benchmark; see docs/performance.md for the method.
set -euo pipefail

build=$1 out=$2 pairs=$3 stopwatch_runs=$4 stopwatch_seconds=$5
ways_rounds=${6:-0} ways_seconds=${7:-0}
shift $(($# < 7 ? $# : 7))
ways=("$@")
xwatch=$build/bench/xwatch
readout=$build/bench/readout
bare=$build/bench/bare_window
controls=$build/bench/controls_window
game=$build/ui/quirindo
for program in "$xwatch" "$readout" "$bare" "$controls" "$game"; do
    [ -x "$program" ] || { echo "bench: $program is missing" >&2; exit 1; }
done
mkdir -p "$out"
rm -f "$out"/*.txt "$out"/*.ppm

# A private X server: -displayfd picks a display number nobody uses.
scratch=$(mktemp -d /tmp/quirindo-bench.XXXXXX)
xvfb_pid=
# Two busy processes that load the machine's two cores beside the game.
busy_pids=()
load_on() {
    local _
    for _ in 1 2; do
        bash -c 'while :; do :; done' &
        busy_pids+=($!)
    done
}
load_off() {
    local pid
    for pid in "${busy_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    busy_pids=()
}
cleanup() {
    load_off
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.05
done
[ -s "$scratch/display" ] || { echo "bench: Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
display=:$(cat "$scratch/display")

# Both programs see the same small environment: the game writes its log
# into a throw-away application-data folder.
mkdir -p "$scratch/data/Marlwick" "$scratch/runtime" "$scratch/home"
chmod 700 "$scratch/runtime"
run() {
    env -i PATH="$PATH" HOME="$scratch/home" LANG=de_DE.UTF-8 DISPLAY="$display" QT_QPA_PLATFORM=xcb \
        XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime" "$@"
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

# The stopwatch: a real click on "Prüfung 1" (Button1, 247,359 121x65) with
# every field at "0"; the display StaticText2 is at 264,430 201x49. The
# program is stopped $stopwatch_seconds s after the display's first frame, and
# both frames are read. The runs alternate between a quiet machine (as quiet
# as it is) and one loaded by two busy processes beside the game.
stopwatch_run() {  # stopwatch_run OUTFILE_STEM
    local stem=$1 expected
    run "$xwatch" --focus --settle 2 --idle 1 --click 307,391 --region 264,430,201,49 \
        --run "$stopwatch_seconds" --grab-first "$stem.first.ppm" --grab "$stem.ppm" -- "$game" > "$stem.txt"
    if ! grep -qx 'run_started=1.000' "$stem.txt"; then
        echo "  $stem: the stopwatch did not start (the first guess won?)"
        return
    fi
    echo "loadavg=$(cut -d ' ' -f 1 /proc/loadavg)" >> "$stem.txt"
    run "$readout" "$stem.first.ppm" 0 100 | sed 's/^/first_/' >> "$stem.txt"
    expected=$(awk -v s="$stopwatch_seconds" 'BEGIN { printf "%d", s * 100 }')
    run "$readout" "$stem.ppm" $((expected - 300)) $((expected + 300)) >> "$stem.txt"
    echo "  $(basename "$stem"): first frame $(sed -n 's/^first_reading=//p' "$stem.txt") s," \
        "after $stopwatch_seconds s $(sed -n 's/^reading=//p' "$stem.txt") s" \
        "(pixel distances $(sed -n 's/^first_distance=//p' "$stem.txt"), $(sed -n 's/^distance=//p' "$stem.txt"))"
}
echo "Stopwatch: $stopwatch_runs runs of $stopwatch_seconds s on the machine as it is, $stopwatch_runs beside two busy processes"
for i in $(seq "$stopwatch_runs"); do
    stopwatch_run "$out/stopwatch.$i"
    load_on
    stopwatch_run "$out/stopwatch-loaded.$i"
    load_off
done

# The ways: the game at each commit of bench/stopwatch-ways, once a round
# each, the order turned by one each round: first their start-up (as many
# rounds as above), then the running stopwatch.
if [ "$ways_rounds" -gt 0 ] && [ ${#ways[@]} -gt 0 ]; then
    count=${#ways[@]}
    echo "Ways: the game at $count commits, $pairs rounds of start-up, $ways_rounds of $ways_seconds s of the stopwatch"
    for i in $(seq "$pairs"); do
        for k in $(seq 0 $((count - 1))); do
            j=$(((k + i) % count))
            run "$xwatch" --focus --settle 2 --idle 1 -- "${ways[$j]}" > "$out/way-start-$j.$i.txt"
        done
    done
    for i in $(seq "$ways_rounds"); do
        for k in $(seq 0 $((count - 1))); do
            j=$(((k + i) % count))
            run "$xwatch" --focus --settle 2 --idle 1 --click 307,391 --region 264,430,201,49 \
                --run "$ways_seconds" -- "${ways[$j]}" > "$out/way-$j.$i.txt"
        done
        printf '  round %d: CPU %s ms/s\n' "$i" "$(for j in $(seq 0 $((count - 1))); do
            sed -n 's/^run_cpu_ms_per_s=//p' "$out/way-$j.$i.txt"; done | paste -sd ' ')"
    done
fi
