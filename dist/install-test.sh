#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The install rules: `cmake --install` of BUILD_DIR into a temporary DESTDIR
# with the prefix /usr gives the tree that check-tree.sh expects, and the
# installed launcher creates the log's folder by the game's rule before it
# runs the game (here a stand-in that only records that it ran).
# Usage: install-test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >/dev/null
"$here/check-tree.sh" "$tmp/root" "$version"

# The launcher with a stand-in for the game beside it, as installed.
mkdir -p "$tmp/stand-in/usr/bin" "$tmp/stand-in/usr/libexec/quirindo"
cp "$tmp/root/usr/bin/quirindo" "$tmp/stand-in/usr/bin/"
printf '#!/bin/sh\necho "$@" >"%s/ran"\n' "$tmp" >"$tmp/stand-in/usr/libexec/quirindo/quirindo"
chmod +x "$tmp/stand-in/usr/libexec/quirindo/quirindo"

# XDG_DATA_HOME (unset, or a value) -> the folder the launcher creates, as
# the game finds it: an XDG_DATA_HOME that is not an absolute path counts as
# unset. Run from an empty folder, where a relative one would land.
cases=(
    "unset|home/.local/share/Marlwick"
    "|home/.local/share/Marlwick"
    "data|home/.local/share/Marlwick"
    "$tmp/case/data|data/Marlwick"
)
for case in "${cases[@]}"; do
    xdg=${case%%|*}
    rm -rf "$tmp/case" "$tmp/ran"
    mkdir -p "$tmp/case/home" "$tmp/case/cwd"
    if [ "$xdg" = unset ]; then
        (cd "$tmp/case/cwd" && env -u XDG_DATA_HOME HOME="$tmp/case/home" "$tmp/stand-in/usr/bin/quirindo" a b)
    else
        (cd "$tmp/case/cwd" && env XDG_DATA_HOME="$xdg" HOME="$tmp/case/home" "$tmp/stand-in/usr/bin/quirindo" a b)
    fi
    created=$(cd "$tmp/case" && find . -name Marlwick -printf '%P\n')
    [ "$created" = "${case#*|}" ] || fail "XDG_DATA_HOME=$xdg: created '$created', expected '${case#*|}'"
    [ "$(cat "$tmp/ran" 2>/dev/null)" = "a b" ] || fail "XDG_DATA_HOME=$xdg: the game did not run with the launcher's arguments"
done
