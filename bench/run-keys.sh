#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures how long the game's keys take from the press to the window's
# repaint (bench/xwatch --keys) with and without a screen reader, under an
# Xvfb of its own:
#   nobus     no D-Bus session: no accessibility at all (the floor)
#   bus       the accessibility bus, Qt's accessibility on, no AT-SPI client
#   listener  a key listener registered (tests/e2e/key-listener.py, which
#             answers at once): each key is asked about
#   stopped   the same, the registry then stopped (SIGSTOP) just before the
#             keys: the first key waits for the bound, the keys after it
#             should not
# Writes keys-SETUP.ROUND.txt ("key=value" figures) into OUT_DIR and the
# table into OUT_DIR/keys.md.
#
# Usage: bench/run-keys.sh BUILD_DIR OUT_DIR ROUNDS KEYS
# Called by ./benchmark; see docs/performance.md for the method.
set -euo pipefail

build=$1 out=$2 rounds=$3 keys=$4
xwatch=$build/bench/xwatch
game=$build/ui/quirindo
here=$(cd "$(dirname "$0")" && pwd)
listener=$here/../tests/e2e/key-listener.py
python=/usr/bin/python3
for program in "$xwatch" "$game"; do
    [ -x "$program" ] || { echo "bench: $program is missing" >&2; exit 1; }
done
mkdir -p "$out"
rm -f "$out"/keys-*.txt

scratch=$(mktemp -d /tmp/quirindo-bench-keys.XXXXXX)
pids=()  # ended at exit, newest first
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        kill -CONT "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
source "$here/xvfb.sh"
bench_start_xvfb "$scratch"
pids+=("$xvfb_pid")
mkdir -p "$scratch/data/Marlwick" "$scratch/runtime" "$scratch/home"
chmod 700 "$scratch/runtime"

# One D-Bus session with the accessibility bus for the set-ups that have
# one; the launcher keeps its settings in memory.
bus=$(env -i PATH="$PATH" DISPLAY="$display" GSETTINGS_BACKEND=memory \
    dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
session=$(sed -n 1p <<<"$bus")
pids+=("$(sed -n 2p <<<"$bus")")
a11y=$(DBUS_SESSION_BUS_ADDRESS=$session dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | sed -n 's/^ *string "\(.*\)"$/\1/p')
DBUS_SESSION_BUS_ADDRESS=$session dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus | awk '/uint32/ {print $2}' >"$scratch/launcher"
pids+=("$(cat "$scratch/launcher")")
registry() {  # the registry's process id
    dbus-send --bus="$a11y" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry | awk '/uint32/ {print $2}'
}

run() {  # run SETUP OUTFILE
    local setup=$1 file=$2 environment=(env -i PATH="$PATH" HOME="$scratch/home" LANG=de_DE.UTF-8
        DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime")
    local before=() listener_pid="" stopped=""
    if [ "$setup" != nobus ]; then
        environment+=(DBUS_SESSION_BUS_ADDRESS="$session" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
    fi
    if [ "$setup" = listener ] || [ "$setup" = stopped ]; then
        rm -f "$scratch/listener.txt"
        "${environment[@]}" "$python" "$listener" "$scratch/listener.txt" >"$scratch/listener.log" 2>&1 &
        listener_pid=$!
        pids+=("$listener_pid")
        for _ in $(seq 600); do
            grep -qs '^registered$' "$scratch/listener.txt" && break
            sleep 0.05
        done
        grep -qs '^registered$' "$scratch/listener.txt" || { echo "bench: key-listener.py did not start" >&2; exit 1; }
    fi
    if [ "$setup" = stopped ]; then
        stopped=$(registry)
        before=(--before-keys "kill -STOP $stopped")
    fi
    "${environment[@]}" "$xwatch" --focus --settle 2 --idle 1 --keys "$keys" "${before[@]}" -- "$game" >"$file"
    echo "loadavg=$(cut -d ' ' -f 1 /proc/loadavg)" >>"$file"
    [ -n "$stopped" ] && kill -CONT "$stopped"
    if [ -n "$listener_pid" ]; then
        kill "$listener_pid" 2>/dev/null || true
        wait "$listener_pid" 2>/dev/null || true
    fi
    printf '  %s: first key %s ms, later keys median %s ms, max %s ms\n' "$(basename "$file" .txt)" \
        "$(sed -n 's/^key_first_ms=//p' "$file")" "$(sed -n 's/^key_later_median_ms=//p' "$file")" \
        "$(sed -n 's/^key_later_max_ms=//p' "$file")"
}

setups=(nobus bus listener stopped)
echo "Keys: $rounds rounds of $keys keys in each set-up (${setups[*]}), in an order turned by one each round"
for i in $(seq "$rounds"); do
    for k in 0 1 2 3; do
        setup=${setups[$(((k + i) % 4))]}
        run "$setup" "$out/keys-$setup.$i.txt"
    done
done

value() { sed -n "s/^$2=//p" "$1"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() {  # column SETUP KEY: the median over the rounds
    local i
    for i in $(seq "$rounds"); do value "$out/keys-$1.$i.txt" "$2"; done | median
}
floor=$(column nobus key_later_median_ms)
{
    echo "### Keys: from the press to the window's repaint"
    echo
    echo "Medians over $rounds rounds of $keys keys (Tab and Shift+Tab in turn), in ms; the ratio is the later keys' median"
    echo "against the set-up without accessibility."
    echo
    echo "| Set-up | First key | Later keys, median | Later keys, max | Ratio | Unanswered |"
    echo "|---|---|---|---|---|---|"
    for setup in "${setups[@]}"; do
        later=$(column "$setup" key_later_median_ms)
        printf '| %s | %.1f | %.1f | %.1f | %.2f | %s |\n' "$setup" "$(column "$setup" key_first_ms)" "$later" \
            "$(column "$setup" key_later_max_ms)" "$(awk -v a="$later" -v b="$floor" 'BEGIN { print (b > 0 ? a / b : 0) }')" \
            "$(for i in $(seq "$rounds"); do value "$out/keys-$setup.$i.txt" keys_unanswered; done | awk '{ n += $1 } END { print n + 0 }')"
    done
} >"$out/keys.md"
cat "$out/keys.md"
