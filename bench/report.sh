#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the raw figures of bench/run-window.sh and log_bench into the
# Markdown table of ./benchmark: medians, the ratio game / bare window, and
# each figure against its target.
#
# Usage: bench/report.sh RAW_DIR PAIRS STOPWATCH_RUNS STOPWATCH_SECONDS [WAYS_ROUNDS WAYS_SECONDS]
set -euo pipefail
raw=$1 pairs=$2 stopwatch_runs=$3 stopwatch_seconds=$4 ways_rounds=${5:-0} ways_seconds=${6:-0}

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
echo "## Stopwatch ($stopwatch_runs runs of $stopwatch_seconds s on the machine as it is, $stopwatch_runs beside two busy processes)"
echo
# The runs that started the stopwatch and could read both frames, for one
# kind of run (stopwatch, stopwatch-loaded).
started_runs() {
    local i f
    for i in $(seq "$stopwatch_runs"); do
        f=$raw/$1.$i.txt
        if [ -f "$f" ] && grep -q '^reading=' "$f" && grep -q '^first_reading=' "$f"; then
            echo "$f"
        fi
    done
}
quiet=$(started_runs stopwatch)
loaded=$(started_runs stopwatch-loaded)
if [ -z "$quiet$loaded" ]; then
    echo "No run started the stopwatch."
else
    sw() {  # sw RUNS KEY: the median of KEY over RUNS
        local f
        for f in $1; do value "$f" "$2"; done | median
    }
    # Per run: the reading $stopwatch_seconds s after the first frame, less
    # the first frame's reading: what the stopwatch shows as passed.
    shown() {
        local f
        for f in $1; do
            awk -v r="$(value "$f" reading)" -v f="$(value "$f" first_reading)" 'BEGIN { printf "%.2f\n", r - f }'
        done
    }
    listed() {  # listed RUNS KEY DECIMALS: the values of every run
        local f
        for f in $1; do echo "$(fmt "$(value "$f" "$2")" "$3")"; done | paste -sd ' '
    }
    # Within one frame: the last reading is at most one frame old, and each
    # of the two readings is rounded down to its hundredth.
    pace_met() {  # pace_met RUNS
        [ -n "$1" ] || { echo "n/a"; return; }
        shown "$1" | awk -v r="$(sw "$1" run_refresh_ms)" -v s="$stopwatch_seconds" \
            'BEGIN { ok = 1 } { e = $1 - s; if (e < -(r / 1000 + 0.01) - 1e-9 || e > 0.01 + 1e-9) ok = 0 } END { print ok ? "yes" : "**no**" }'
    }
    both() {  # both KEY DECIMALS: "quiet | loaded"
        echo "$(fmt "$(sw "$quiet" "$1")" "$2") | $(fmt "$(sw "$loaded" "$1")" "$2")"
    }
    cpu_q=$(sw "$quiet" run_cpu_ms_per_s) cpu_l=$(sw "$loaded" run_cpu_ms_per_s)
    wk_q=$(sw "$quiet" run_wakeups_per_s) wk_l=$(sw "$loaded" run_wakeups_per_s)
    boxes=$(for f in $quiet $loaded; do value "$f" run_outside_box; done | sort -u | paste -sd ' ')
    echo "Load average of the machine (1 minute, at the end of each run): as it is $(listed "$quiet" loadavg 2); loaded $(listed "$loaded" loadavg 2)."
    echo
    echo "| Measure (medians) | As it is | Loaded | Target | Met (as it is, loaded) |"
    echo "|---|---|---|---|---|"
    echo "| CPU while running (ms per s, all threads) | $(both run_cpu_ms_per_s 1) | ≤ 15 | $(met "$cpu_q" "<=" 15), $(met "$cpu_l" "<=" 15) |"
    echo "| Wake-ups while running (per s, all threads) | $(both run_wakeups_per_s 0) | ≤ 130 | $(met "$wk_q" "<=" 130), $(met "$wk_l" "<=" 130) |"
    echo "| … of them in the GUI thread (per s) | $(both run_gui_wakeups_per_s 0) | – | – |"
    echo "| Display frames (repaints of the display per s) | $(both run_display_frames_per_s 1) | ≤ the screen's 60 | $(met "$(sw "$quiet" run_display_frames_per_s)" "<=" 60.5), $(met "$(sw "$loaded" run_display_frames_per_s)" "<=" 60.5) |"
    echo "| Time between two frames, median (ms) | $(both run_refresh_ms 1) | – | – |"
    echo "| Longest time between two frames (ms) | $(both run_longest_gap_ms 1) | – | – |"
    echo "| Repainted area per frame (px; the display's inside is 197 × 45) | $(both run_px_per_frame 0) | the display only | – |"
    echo "| Repainted area outside the display (px per s; where: ${boxes:-nowhere}) | $(both run_px_outside_per_s 0) | – | – |"
    echo "| Reading of the first frame (s; runs as it is: $(listed "$quiet" first_reading 2); loaded: $(listed "$loaded" first_reading 2)) | $(both first_reading 2) | – | – |"
    echo "| Reading $stopwatch_seconds s after the first frame, less the first frame's (s; runs as it is: $(shown "$quiet" | paste -sd ' '); loaded: $(shown "$loaded" | paste -sd ' ')) | $(fmt "$(shown "$quiet" | median)" 2) | $(fmt "$(shown "$loaded" | median)" 2) | $stopwatch_seconds,00 within one frame | $(pace_met "$quiet"), $(pace_met "$loaded") |"
    echo "| Pixel distance of the readings (0: exact; first frames, last frames) | $(listed "$quiet" first_distance 0); $(listed "$quiet" distance 0) | $(listed "$loaded" first_distance 0); $(listed "$loaded" distance 0) | 0 | – |"
    echo "| Click to the display's first repaint (ms) | $(both click_to_display_ms 1) | – | – |"
fi

if [ "$ways_rounds" -gt 0 ] && [ -f "$raw/way-0.1.txt" ]; then
    echo
    echo "## The ways: the game at each change (medians of $pairs start-up rounds and $ways_rounds stopwatch rounds of $ways_seconds s)"
    echo
    echo "Each line is the game built at the commit of bench/stopwatch-ways that made the change, with the"
    echo "changes above it, started and run in turn as in the tables above, on the machine as it is."
    echo
    echo "| Change (commit) | CPU running (ms per s) | Wake-ups running (per s) | Frames (per s) | Area per frame (px) | First paint (ms) | CPU to first paint (ms) | VmHWM (MiB) | Saves against the line before | What it costs |"
    echo "|---|---|---|---|---|---|---|---|---|---|"
    way() {  # way J KEY [SCALE]: the median of KEY over the stopwatch rounds of the J-th commit
        local i
        for i in $(seq "$ways_rounds"); do
            if [ -f "$raw/way-$1.$i.txt" ]; then
                awk -v v="$(value "$raw/way-$1.$i.txt" "$2")" -v s="${3:-1}" 'BEGIN { if (v != "") print v * s }'
            fi
        done | median
    }
    start() {  # start J KEY [SCALE]: the median of KEY over the start-up rounds of the J-th commit
        local i
        for i in $(seq "$pairs"); do
            if [ -f "$raw/way-start-$1.$i.txt" ]; then
                awk -v v="$(value "$raw/way-start-$1.$i.txt" "$2")" -v s="${3:-1}" 'BEGIN { if (v != "") print v * s }'
            fi
        done | median
    }
    j=0
    previous=""
    while IFS='|' read -r commit change costs; do
        commit=$(echo "$commit" | tr -d ' ')
        cpu=$(way $j run_cpu_ms_per_s) wakeups=$(way $j run_wakeups_per_s) paintCpu=$(start $j paint_cpu_ms)
        saves="–"
        if [ -n "$previous" ]; then
            read -r pcpu pwakeups ppaint <<< "$previous"
            saves=$(awk -v a="$pcpu" -v b="$cpu" -v c="$pwakeups" -v d="$wakeups" -v e="$ppaint" -v f="$paintCpu" \
                'function change(x, y, form) { return (x == "n/a" || y == "n/a") ? "n/a" : sprintf(form, y - x) }
                 BEGIN { printf "CPU running %s ms/s, wake-ups %s/s, CPU to first paint %s ms",
                         change(a, b, "%+.1f"), change(c, d, "%+.0f"), change(e, f, "%+.1f") }')
        fi
        previous="$cpu $wakeups $paintCpu"
        echo "|${change% } (${commit:0:7}) | $(fmt "$cpu" 1) | $(fmt "$wakeups" 0) | $(fmt "$(way $j run_display_frames_per_s)" 1) |" \
            "$(fmt "$(way $j run_px_per_frame)" 0) | $(fmt "$(start $j paint_ms)" 1) | $(fmt "$paintCpu" 1) |" \
            "$(fmt "$(start $j hwm_kb 0.0009765625)" 1) | $saves |${costs% } |"
        j=$((j + 1))
    done < <(grep -v '^#' bench/stopwatch-ways)
fi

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
