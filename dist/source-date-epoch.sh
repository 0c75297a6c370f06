#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints SOURCE_DATE_EPOCH for a release build of this tree (./package,
# ./package-windows): the time, in seconds since 1970, that every time the
# build writes into what it makes is set to, so that two builds of one commit
# give the same bytes. It is
# - SOURCE_DATE_EPOCH from the environment, when set;
# - otherwise the time of the commit checked out (git log -1 --format=%ct);
# - in a tree without git (unpacked from a tarball), the date of the top
#   entry of debian/changelog, which the release process writes.
# Never the current time. Says on the error output which it took.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] \
        || { echo "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH is not a number of seconds" >&2; exit 1; }
    echo "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH (from the environment)" >&2
    echo "$SOURCE_DATE_EPOCH"
elif [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
    epoch=$(git log -1 --format=%ct)
    echo "SOURCE_DATE_EPOCH=$epoch (the time of commit $(git rev-parse --short HEAD))" >&2
    if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
        echo "  The tree differs from that commit: what is built from it is not the commit's." >&2
    fi
    echo "$epoch"
else
    epoch=$(dpkg-parsechangelog -l debian/changelog -STimestamp)
    echo "SOURCE_DATE_EPOCH=$epoch (no git: the date of debian/changelog's top entry)" >&2
    echo "$epoch"
fi
