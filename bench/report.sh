#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the raw figures of bench/run-window.sh and log_bench into the
# Markdown tables of ./benchmark: medians, the ratios game / bare window and
# game / stopwatch floor, and each figure against its target.
#
# Usage: bench/report.sh RAW_DIR PAIRS STOPWATCH_ROUNDS STOPWATCH_SECONDS SCALES REPAINT_ROUNDS [OTHER_NAME]
set -euo pipefail
raw=$1 pairs=$2 stopwatch_rounds=$3 stopwatch_seconds=$4 scales=$5 repaint_rounds=$6 other_name=${7:-}

# value FILE KEY: the figure KEY of one run.
value() { sed -n "s/^$2=//p" "$1"; }
# median: the median of the numbers on standard input, one per line.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# minmax: "min–max" of the numbers on standard input.
minmax() { sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.2f–%.2f", lo, hi }'; }
fmt() { awk -v v="$1" -v d="${2:-1}" 'BEGIN { if (v == "n/a") print v; else printf "%.*f", d, v }'; }
# met VALUE OP LIMIT: "yes" or "**no**".
met() { awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN { ok = (op == "<=") ? v <= l : v == l; print (v == "n/a") ? "n/a" : ok ? "yes" : "**no**" }'; }

series() {  # series PROGRAM KEY [SCALE]: one value per pair
    local i
    for i in $(seq "$pairs"); do
        awk -v v="$(value "$raw/$1.$i.txt" "$2")" -v s="${3:-1}" 'BEGIN { print v * s }'
    done
}
ratios() {  # ratios KEY [FLOOR]: game / floor (default bare) for each round
    local i
    for i in $(seq "$pairs"); do
        awk -v g="$(value "$raw/game.$i.txt" "$1")" -v b="$(value "$raw/${2:-bare}.$i.txt" "$1")" \
            'BEGIN { if (b > 0) print g / b }'
    done
}

# row LABEL KEY SCALE DECIMALS TARGET_RATIO|-
row() {
    local label=$1 key=$2 scale=$3 decimals=$4 target=$5
    local bare controls game ratio pair byControls target_text verdict
    bare=$(series bare "$key" "$scale" | median)
    controls=$(series controls "$key" "$scale" | median)
    game=$(series game "$key" "$scale" | median)
    ratio=$(awk -v g="$game" -v b="$bare" 'BEGIN { if (b > 0) printf "%.2f", g / b; else print "–" }')
    byControls=$(awk -v g="$game" -v b="$controls" 'BEGIN { if (b > 0) printf "%.2f", g / b; else print "–" }')
    pair="–"
    if [ "$ratio" != "–" ]; then
        pair="$(ratios "$key" | median | xargs printf '%.2f') ($(ratios "$key" | minmax))"
    fi
    if [ "$target" = "-" ]; then
        target_text="–" verdict="–"
    else
        target_text="≤ $target ×" verdict=$(met "$ratio" "<=" "$target")
    fi
    echo "| $label | $(fmt "$bare" "$decimals") | $(fmt "$controls" "$decimals") | $(fmt "$game" "$decimals") |" \
        "$ratio | $pair | $target_text | $verdict | $byControls |"
}

echo "# Quirindo: measured figures"
echo
echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC'); commit $(git rev-parse --short HEAD 2>/dev/null || echo '?')"
echo "- Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)," \
    "$(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo) RAM, Linux $(uname -r)"
echo "- Debian $(cat /etc/debian_version), Qt $(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null)," \
    "Xvfb $(dpkg-query -W -f='${Version}' xvfb 2>/dev/null), g++ $(g++ -dumpfullversion 2>/dev/null)"
echo "- $pairs rounds after one warm-up round; each round starts the bare Qt window, the window of the game's"
echo "  controls alone and the game, in the six orders in turn; medians over the rounds."
echo
echo "## Start-up, peak memory, idle cost"
echo
echo "| Measure | Bare Qt window | Controls alone | Quirindo | Quirindo / bare | Per round: median (min–max) | Target | Met | Quirindo / controls |"
echo "|---|---|---|---|---|---|---|---|---|"
row "Start to window mapped (ms)" map_ms 1 1 1.10
row "Start to first paint (ms)" paint_ms 1 1 1.20
row "CPU time from start to first paint, all threads (ms)" paint_cpu_ms 1 1 -
row "Peak resident memory, VmHWM 2 s after the map (MiB)" hwm_kb 0.0009765625 1 1.25
row "Idle: CPU time over 5 s, all threads (ms)" idle_cpu_ms 1 0 -
row "Idle: wake-ups per second, all threads" idle_wakeups_per_s 1 2 -
row "Idle: repaints over 5 s (damage rectangles)" idle_repaints 1 0 -
row "Threads" threads 1 0 -
idle_wakeups=$(series game idle_wakeups_per_s | median)
echo
echo "Idle wake-ups of the game: $(fmt "$idle_wakeups" 2) per second (target 0: $(met "$idle_wakeups" "==" 0))."
loads=$(for name in bare controls game; do series "$name" loadavg; done)
echo "Load average of the machine (1 minute) after each start: median $(fmt "$(echo "$loads" | median)" 2)," \
    "from $(echo "$loads" | minmax | sed 's/–/ to /')."

echo
echo "## The running stopwatch against the stopwatch floor"
echo
echo "$stopwatch_rounds rounds at each scale factor; each round runs the floor and the game${other_name:+ and $other_name}"
echo "for $stopwatch_seconds s each, in an order turned by one each round, on the machine as it is (quiet) and"
echo "then beside \`stress-ng --cpu 2\` (loaded). CPU: the kernel's run time (schedstat) of every thread, summed;"
echo "wake-ups: the voluntary context switches (status) of every thread, summed, each a sleep that ends in"
echo "a wake-up; timeslices: schedstat's count of every thread, wake-ups and preemptions alike. Per second,"
echo "counted from 0.5 s after the display's first frame to $stopwatch_seconds s after it. Medians over the rounds."
# stopwatch_file NAME SCALE CONDITION ROUND: the run's file if it started
stopwatch_file() {
    local f=$raw/sw-$1-s$2-$3.$4.txt
    if [ -f "$f" ] && grep -qx 'run_started=1.000' "$f"; then echo "$f"; fi
}
# sw NAME SCALE CONDITION KEY: the median of KEY over the rounds
sw() {
    local i f
    for i in $(seq "$stopwatch_rounds"); do
        f=$(stopwatch_file "$1" "$2" "$3" "$i")
        [ -n "$f" ] && value "$f" "$4"
    done | median
}
# sw_ratios A B SCALE CONDITION KEY: A / B of each round
sw_ratios() {
    local i fa fb
    for i in $(seq "$stopwatch_rounds"); do
        fa=$(stopwatch_file "$1" "$3" "$4" "$i") fb=$(stopwatch_file "$2" "$3" "$4" "$i")
        if [ -n "$fa" ] && [ -n "$fb" ]; then
            awk -v a="$(value "$fa" "$5")" -v b="$(value "$fb" "$5")" 'BEGIN { if (b > 0) printf "%.3f\n", a / b }'
        fi
    done
}
# sw_ratio A B SCALE CONDITION KEY: "median (min–max)" of the rounds' ratios
sw_ratio() {
    local r
    r=$(sw_ratios "$@")
    [ -n "$r" ] || { echo "n/a"; return; }
    echo "$(echo "$r" | median | xargs printf '%.2f') ($(echo "$r" | minmax))"
}
# listed NAME SCALE CONDITION KEY DECIMALS: the value of each round
listed() {
    local i f
    for i in $(seq "$stopwatch_rounds"); do
        f=$(stopwatch_file "$1" "$2" "$3" "$i")
        [ -n "$f" ] && echo "$(fmt "$(value "$f" "$4")" "$5")"
    done | paste -sd ' '
}
# shown NAME SCALE CONDITION: per round, the last reading less the first
shown() {
    local i f
    for i in $(seq "$stopwatch_rounds"); do
        f=$(stopwatch_file "$1" "$2" "$3" "$i")
        if [ -n "$f" ] && grep -q '^reading=' "$f" && grep -q '^first_reading=' "$f"; then
            awk -v r="$(value "$f" reading)" -v f="$(value "$f" first_reading)" 'BEGIN { printf "%.2f\n", r - f }'
        fi
    done
}
# pace_met NAME SCALE CONDITION: within one refresh of real time, every round.
# The last reading is at most one refresh old, and each of the two readings
# is rounded down to its hundredth.
pace_met() {
    local readings
    readings=$(shown "$1" "$2" "$3")
    [ -n "$readings" ] || { echo "n/a"; return; }
    echo "$readings" | awk -v r="$(sw "$1" "$2" "$3" run_refresh_ms)" -v s="$stopwatch_seconds" \
        'BEGIN { ok = 1 } { e = $1 - s; if (e < -(r / 1000 + 0.01) - 1e-9 || e > 0.01 + 1e-9) ok = 0 } END { print ok ? "yes" : "**no**" }'
}
# look_met NAME SCALE CONDITION: every reading read at a pixel distance of 0
look_met() {
    local d
    d=$( (listed "$1" "$2" "$3" first_distance 0; listed "$1" "$2" "$3" distance 0) | tr ' ' '\n' | grep . || true)
    [ -n "$d" ] || { echo "n/a"; return; }
    echo "$d" | awk 'BEGIN { ok = 1 } $1 != 0 { ok = 0 } END { print ok ? "yes" : "**no**" }'
}
both_cells() {  # both_cells NAME SCALE KEY DECIMALS: "quiet | loaded"
    echo "$(fmt "$(sw "$1" "$2" quiet "$3")" "$4") | $(fmt "$(sw "$1" "$2" loaded "$3")" "$4")"
}
for scale in $scales; do
    if [ -z "$(stopwatch_file game "$scale" quiet 1)$(stopwatch_file game "$scale" loaded 1)" ]; then
        echo
        echo "### Scale $scale: no run of the game started the stopwatch."
        continue
    fi
    echo
    echo "### QT_SCALE_FACTOR=$scale"
    echo
    echo "| Program | CPU quiet (ms/s) | CPU loaded (ms/s) | Wake-ups quiet (/s) | Wake-ups loaded (/s) | … of them in the GUI thread, quiet (/s) | Timeslices quiet (/s) | Frames quiet (/s) | Frames loaded (/s) | Time between frames, quiet (ms) | CPU per frame, quiet (ms) | Threads |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
    sw_row() {  # sw_row NAME LABEL
        echo "| $2 | $(both_cells "$1" "$scale" run_cpu_ms_per_s 1) | $(both_cells "$1" "$scale" run_wakeups_per_s 0) |" \
            "$(fmt "$(sw "$1" "$scale" quiet run_gui_wakeups_per_s)" 0) | $(fmt "$(sw "$1" "$scale" quiet run_timeslices_per_s)" 0) | $(both_cells "$1" "$scale" run_display_frames_per_s 1) |" \
            "$(fmt "$(sw "$1" "$scale" quiet run_refresh_ms)" 1) | $(fmt "$(sw "$1" "$scale" quiet run_cpu_ms_per_frame)" 2) |" \
            "$(fmt "$(sw "$1" "$scale" quiet run_threads)" 0) |"
    }
    sw_row floor "Stopwatch floor (bench/stopwatch_floor)"
    sw_row game "Quirindo"
    [ -z "$other_name" ] || sw_row other "$other_name"
    echo
    echo "| Measure | Quiet | Loaded | Target | Met (quiet, loaded) |"
    echo "|---|---|---|---|---|"
    rq=$(sw_ratios game floor "$scale" quiet run_cpu_ms_per_s | median)
    rl=$(sw_ratios game floor "$scale" loaded run_cpu_ms_per_s | median)
    echo "| CPU, Quirindo / floor: median of the rounds (min–max) | $(sw_ratio game floor "$scale" quiet run_cpu_ms_per_s) |" \
        "$(sw_ratio game floor "$scale" loaded run_cpu_ms_per_s) | ≤ 1.5 × | $(met "$rq" "<=" 1.5), $(met "$rl" "<=" 1.5) |"
    echo "| CPU per frame of the display, Quirindo / floor (a starved program shows fewer frames) |" \
        "$(sw_ratio game floor "$scale" quiet run_cpu_ms_per_frame) | $(sw_ratio game floor "$scale" loaded run_cpu_ms_per_frame) | – | – |"
    wq=$(sw game "$scale" quiet run_wakeups_per_s) wl=$(sw game "$scale" loaded run_wakeups_per_s)
    echo "| Wake-ups of Quirindo, all threads (/s) | $(fmt "$wq" 0) | $(fmt "$wl" 0) | ≤ 70 | $(met "$wq" "<=" 70), $(met "$wl" "<=" 70) |"
    echo "| Wake-ups, Quirindo / floor | $(sw_ratio game floor "$scale" quiet run_wakeups_per_s) |" \
        "$(sw_ratio game floor "$scale" loaded run_wakeups_per_s) | – | – |"
    echo "| Reading $stopwatch_seconds s after the first frame, less the first frame's (s; each round) |" \
        "$(shown game "$scale" quiet | paste -sd ' ') | $(shown game "$scale" loaded | paste -sd ' ') |" \
        "$stopwatch_seconds,00 within one refresh | $(pace_met game "$scale" quiet), $(pace_met game "$scale" loaded) |"
    echo "| Pixel distance of the first and the last frame to the display's own painting (each round; 0: equal) |" \
        "$(listed game "$scale" quiet first_distance 0); $(listed game "$scale" quiet distance 0) |" \
        "$(listed game "$scale" loaded first_distance 0); $(listed game "$scale" loaded distance 0) | 0 |" \
        "$(look_met game "$scale" quiet), $(look_met game "$scale" loaded) |"
    echo "| Repainted area per frame, Quirindo (px) | $(both_cells game "$scale" run_px_per_frame 0) | – | – |"
    echo "| Repainted area outside the display, Quirindo (px per s) | $(both_cells game "$scale" run_px_outside_per_s 0) | – | – |"
    echo "| Load average (1 minute) at the end of Quirindo's runs | $(listed game "$scale" quiet loadavg 2) | $(listed game "$scale" loaded loadavg 2) | – | – |"
    if [ -n "$other_name" ]; then
        echo "| CPU, $other_name / floor | $(sw_ratio other floor "$scale" quiet run_cpu_ms_per_s) |" \
            "$(sw_ratio other floor "$scale" loaded run_cpu_ms_per_s) | – | – |"
        echo "| CPU, Quirindo / $other_name | $(sw_ratio game other "$scale" quiet run_cpu_ms_per_s) |" \
            "$(sw_ratio game other "$scale" loaded run_cpu_ms_per_s) | – | – |"
        cpu_less() {  # cpu_less CONDITION: Quirindo less the other build, ms/s
            awk -v a="$(sw game "$scale" "$1" run_cpu_ms_per_s)" -v b="$(sw other "$scale" "$1" run_cpu_ms_per_s)" \
                'BEGIN { if (a == "n/a" || b == "n/a") print "n/a"; else printf "%+.1f", a - b }'
        }
        echo "| CPU, Quirindo less $other_name (ms/s, medians) | $(cpu_less quiet) | $(cpu_less loaded) | – | – |"
        echo "| Wake-ups of $other_name (/s) | $(both_cells other "$scale" run_wakeups_per_s 0) | – | – |"
        echo "| $other_name: reading after $stopwatch_seconds s less the first; pixel distances | $(shown other "$scale" quiet | paste -sd ' '); $(listed other "$scale" quiet distance 0) |" \
            "$(shown other "$scale" loaded | paste -sd ' '); $(listed other "$scale" loaded distance 0) | – | $(pace_met other "$scale" quiet), $(pace_met other "$scale" loaded) |"
    fi
done

echo
echo "## Full-window repaints: frames in the request against Qt's shared memory"
echo
echo "$repaint_rounds rounds at each scale factor; each round runs Quirindo, which has Qt send its frames to the"
echo "X server in the request (QT_XCB_NO_MITSHM), and the same program as Qt would send them, through shared"
echo "memory (bench/quirindo_mitshm), in an order turned by one each round, on the machine as it is. Each run:"
echo "10 times a window of the watcher's own covers the window and is destroyed (uncovered), then 5 times the"
echo "legend is shown at a click on \"Hilfe\" and goes after 3 s (board back), after one showing not counted."
echo "Time: until damage has reached every pixel of the window. CPU: schedstat of every thread of the program"
echo "and of the X server (Xvfb), from before the repaint to 0.25 s after it. Medians of each run, then over"
echo "the rounds; the times scatter with the machine's load, so the fastest of all is shown as well."
# rp NAME SCALE KEY: the median over the rounds of each run's median
rp() {
    local i f
    for i in $(seq "$repaint_rounds"); do
        f=$raw/rp-$1-s$2.$i.txt
        [ -f "$f" ] && value "$f" "$3"
    done | median
}
# rp_fastest NAME SCALE KEY: the smallest of every repaint's figure (KEY_each) in every round
rp_fastest() {
    local i f
    for i in $(seq "$repaint_rounds"); do
        f=$raw/rp-$1-s$2.$i.txt
        [ -f "$f" ] && value "$f" "$3_each" | tr ',' '\n'
    done | sort -g | head -n1
}
# rp_ratio SCALE KEY: "median (min–max)" of game / mitshm per round
rp_ratio() {
    local i r
    r=$(for i in $(seq "$repaint_rounds"); do
        [ -f "$raw/rp-game-s$1.$i.txt" ] && [ -f "$raw/rp-mitshm-s$1.$i.txt" ] &&
            awk -v a="$(value "$raw/rp-game-s$1.$i.txt" "$2")" -v b="$(value "$raw/rp-mitshm-s$1.$i.txt" "$2")" \
                'BEGIN { if (b > 0) printf "%.3f\n", a / b }'
    done)
    [ -n "$r" ] || { echo "–"; return; }
    echo "$(echo "$r" | median | xargs printf '%.2f') ($(echo "$r" | minmax))"
}
for scale in $scales; do
    if [ ! -f "$raw/rp-game-s$scale.1.txt" ]; then
        continue
    fi
    echo
    echo "### Full-window repaints, QT_SCALE_FACTOR=$scale"
    echo
    echo "| Measure (ms) | Quirindo, frames in the request | With Qt's shared memory | Difference | Quirindo / shared memory: median of the rounds (min–max) |"
    echo "|---|---|---|---|---|"
    rp_row() {  # rp_row LABEL KEY
        local a b
        a=$(rp game "$scale" "$2") b=$(rp mitshm "$scale" "$2")
        echo "| $1 | $(fmt "$a" 2) | $(fmt "$b" 2) |" \
            "$(awk -v a="$a" -v b="$b" 'BEGIN { if (a == "n/a" || b == "n/a") print "n/a"; else printf "%+.2f", a - b }') |" \
            "$(rp_ratio "$scale" "$2") |"
    }
    rp_fastest_row() {  # rp_fastest_row LABEL KEY
        local a b
        a=$(rp_fastest game "$scale" "$2") b=$(rp_fastest mitshm "$scale" "$2")
        echo "| $1 | $(fmt "${a:-n/a}" 2) | $(fmt "${b:-n/a}" 2) |" \
            "$(awk -v a="${a:-n/a}" -v b="${b:-n/a}" 'BEGIN { if (a == "n/a" || b == "n/a") print "n/a"; else printf "%+.2f", a - b }') | – |"
    }
    rp_row "Uncovered: time to the whole window repainted" expose_ms
    rp_fastest_row "Uncovered: the fastest of all" expose_ms
    rp_row "Uncovered: CPU of the program" expose_cpu_ms
    rp_row "Uncovered: CPU of the X server" expose_server_cpu_ms
    rp_row "Uncovered: CPU of both" expose_total_cpu_ms
    rp_row "Legend shown: time from the click to the whole picture on screen" picture_ms
    rp_fastest_row "Legend shown: the fastest of all" picture_ms
    rp_row "Legend shown: CPU of the program (the click, the log line, the repaint)" picture_cpu_ms
    rp_row "Legend shown: CPU of the X server" picture_server_cpu_ms
    rp_row "Legend shown: CPU of both" picture_total_cpu_ms
    rp_row "Board back: CPU of the program" board_cpu_ms
    rp_row "Board back: CPU of the X server" board_server_cpu_ms
    rp_row "Board back: CPU of both" board_total_cpu_ms
    echo
    rp_loads() {  # rp_loads NAME: the load average at the end of each run
        local i
        for i in $(seq "$repaint_rounds"); do
            [ -f "$raw/rp-$1-s$scale.$i.txt" ] && echo "$(fmt "$(value "$raw/rp-$1-s$scale.$i.txt" loadavg)" 2)"
        done | paste -sd ' '
    }
    echo "Load average (1 minute) at the end of each run: Quirindo $(rp_loads game); with shared memory $(rp_loads mitshm)."
done

echo
echo "## Activity log: WriteLog against a plain read and rewrite (log_bench, medians)"
echo
csv=$raw/log_bench.csv
if [ ! -s "$csv" ]; then
    echo "log_bench was not run."
else
    # Google Benchmark CSV: name,iterations,real_time,cpu_time,time_unit,...
    # with names such as "WriteLogLine/1048576/repeats:5/real_time_median".
    awk -F, '
        $1 ~ /_median"?$/ {
            name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
            split(name, part, "/"); size = part[2]; unit = $5; gsub(/"/, "", unit)
            scale = (unit == "ns") ? 1e-6 : (unit == "us") ? 1e-3 : (unit == "s") ? 1e3 : 1
            if (part[1] ~ /^WriteLog/) w[size] = $3 * scale
            else if (part[1] ~ /^Plain/) p[size] = $3 * scale
            else if (part[1] ~ /^Durable/) d[size] = $3 * scale
            if (!(size in seen)) { seen[size] = 1; order[++count] = size }
        }
        END {
            print "| Log size | WriteLog (ms) | Plain read + rewrite (ms) | Ratio | Rewrite flushed to disk (ms) | Ratio | Target (plain) | Met |"
            print "|---|---|---|---|---|---|---|---|"
            for (i = 1; i <= count; i++) {
                size = order[i]
                if (!(size in w) || !(size in p)) continue
                label = size >= 1048576 ? size / 1048576 " MiB" : size >= 1024 ? size / 1024 " KiB" : size " B"
                r = w[size] / p[size]
                durable = (size in d) ? sprintf("%.3f | %.2f", d[size], w[size] / d[size]) : "– | –"
                target = (size == 10485760) ? "≤ 1.5 ×" : "–"
                ok = (size == 10485760) ? (r <= 1.5 ? "yes" : "**no**") : "–"
                printf "| %s | %.3f | %.3f | %.2f | %s | %s | %s |\n", label, w[size], p[size], r, durable, target, ok
            }
        }' "$csv"

    echo
    echo "## Activity log: a line beside one read of the log, and peak memory (log_bench, medians)"
    echo
    awk -F, '
        $1 == "name" { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); if (h == "peak_MiB") peak = i } }
        $1 ~ /_median"?$/ {
            name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
            split(name, part, "/"); size = part[2]; unit = $5; gsub(/"/, "", unit)
            scale = (unit == "ns") ? 1e-6 : (unit == "us") ? 1e-3 : (unit == "s") ? 1e3 : 1
            if (part[1] == "WriteLogLine") { a[size] = $3 * scale; order[++count] = size }
            else if (part[1] == "ReadThrough") r[size] = $3 * scale
            else if (part[1] == "NormalisingWrite") n[size] = $3 * scale
            else if (part[1] == "PeakMemory" && peak) m[size "/" part[3]] = $peak
        }
        END {
            print "| Log size | Line appended (ms) | One read through the log (ms) | Difference (ms) | Line that normalises the log (ms) |"
            print "|---|---|---|---|---|"
            for (i = 1; i <= count; i++) {
                size = order[i]
                label = size >= 1048576 ? size / 1048576 " MiB" : size / 1024 " KiB"
                normalising = (size in n) ? sprintf("%.1f", n[size]) : "–"
                printf "| %s | %.1f | %.1f | %.1f | %s |\n", label, a[size], r[size], a[size] - r[size], normalising
            }
            empty = m["0/0"]
            print ""
            print "| Peak resident memory of a process writing one line | MiB | Over an empty log | Target | Met |"
            print "|---|---|---|---|---|"
            printf "| Empty log | %.1f | – | – | – |\n", empty
            split("0 1", ends, " ")
            for (e = 1; e <= 2; e++) {
                key = "209715200/" ends[e]
                if (!(key in m)) continue
                label = ends[e] == 0 ? "200 MiB, appended" : "200 MiB, line ends normalised"
                over = m[key] - empty
                printf "| %s | %.1f | +%.1f | ≤ +10 | %s |\n", label, m[key], over, over <= 10 ? "yes" : "**no**"
            }
        }' "$csv"
fi
