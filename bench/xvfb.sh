# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the bench scripts. bench_start_xvfb SCRATCH: starts a private X
# server (Xvfb, 1280x1024; -displayfd picks a display number nobody uses),
# with its files in the folder SCRATCH; sets display (":N") and xvfb_pid.
bench_start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$1/display" ] && break
        sleep 0.05
    done
    [ -s "$1/display" ] || { echo "bench: Xvfb did not start" >&2; cat "$1/xvfb.log" >&2; exit 1; }
    display=:$(cat "$1/display")
}
