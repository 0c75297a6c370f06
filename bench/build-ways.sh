#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game as it was at each commit of bench/stopwatch-ways, for the
# table of what each change of the stopwatch and the start-up saved and
# cost. Each program is built once, from the commit's own sources (git
# archive), as a Release build without the tests, and kept as
# BUILD_DIR/ways/quirindo-<commit>; prints the programs, one a line, in the
# list's order. A commit missing from this clone (a shallow one) ends it
# with a message and no programs.
#
# Usage: bench/build-ways.sh BUILD_DIR
set -euo pipefail
build=$1
ways=$build/ways
mkdir -p "$ways"
commits=$(grep -v '^#' bench/stopwatch-ways | cut -d '|' -f 1 | tr -d ' ')
for commit in $commits; do
    if ! git cat-file -e "$commit^{commit}" 2>/dev/null; then
        echo "bench: commit $commit is not in this clone; no table of the ways" >&2
        exit 0
    fi
done
for commit in $commits; do
    program=$ways/quirindo-$commit
    if [ ! -x "$program" ]; then
        echo "Building the game at $commit" >&2
        rm -rf "$ways/src" "$ways/build"
        mkdir -p "$ways/src"
        git archive "$commit" | tar -x -C "$ways/src"
        cmake -S "$ways/src" -B "$ways/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
        cmake --build "$ways/build" --target quirindo >&2
        cp "$ways/build/ui/quirindo" "$program"
        rm -rf "$ways/src" "$ways/build"
    fi
    echo "$program"
done
