#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a release package a second time from the same commit, in another
# folder, at another time, under another umask, locale and time zone, and
# compares it byte for byte with the one this tree built:
#   reproducible-test.sh deb    ./package: build/quirindo_<version>_<arch>.deb
#   reproducible-test.sh setup  ./package-windows: build/windows/quirindo-<version>-setup.exe
# The second build runs in a fresh clone, build/reproducible/quirindo, with
# umask 077, a locale other than this one's and the time zone UTC+13:45; the
# first call makes the clone and a later call builds in it again. A tree with
# changes that are not committed is cloned as a commit of its own that holds
# them, with its commit's time (so with the same SOURCE_DATE_EPOCH). When the
# two differ, it says which installed file differs and where.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-}
case $kind in
    deb) script=./package ;;
    setup) script=./package-windows ;;
    *) echo "usage: $0 deb|setup" >&2; exit 2 ;;
esac
work=build/reproducible
clone=$work/quirindo
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The commit to build: HEAD, or one that holds the tree as it is.
commit_of_tree() {
    local tree head
    export GIT_INDEX_FILE="$tmp/index"
    git read-tree HEAD
    git add --all
    tree=$(git write-tree)
    unset GIT_INDEX_FILE
    head=$(git rev-parse HEAD)
    if [ "$tree" = "$(git rev-parse "HEAD^{tree}")" ]; then
        echo "$head"
        return
    fi
    GIT_AUTHOR_NAME=check GIT_AUTHOR_EMAIL=check@invalid GIT_COMMITTER_NAME=check \
        GIT_COMMITTER_EMAIL=check@invalid GIT_AUTHOR_DATE="$(git log -1 --format=%aI)" \
        GIT_COMMITTER_DATE="$(git log -1 --format=%cI)" \
        git commit-tree "$tree" -p "$head" -m "The tree of ./check, with changes not committed"
}

# In the clone, as another machine would build: umask 077, another locale,
# another time zone.
locale=de_DE.UTF-8
case ${LC_ALL:-${LANG:-}} in de_DE*) locale=en_US.UTF-8 ;; esac
second() {
    (cd "$clone" && umask 077 && export LC_ALL=$locale LANG=$locale TZ=XYZ-13:45 && "$@")
}

# ./check builds the .deb first: a fresh clone for it, which the setup's
# build then shares, unless the tree has changed since.
git=false
[ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ] && git=true
commit=""
$git && commit=$(commit_of_tree)
if [ "$kind" = deb ] || ! $git || [ "$(git -C "$clone" rev-parse HEAD 2>/dev/null)" != "$commit" ]; then
    rm -rf "$work"
    mkdir -p "$work"
    if $git; then
        (umask 077 && git clone --quiet --shared --no-checkout . "$clone" \
            && git -C "$clone" checkout --quiet --detach "$commit")
        echo "A second build of $commit in $clone (umask 077, $locale, TZ=XYZ-13:45)"
    else
        # No git: a copy of the tree, its files timed now (no git, so both
        # builds take debian/changelog's date).
        mkdir -p "$clone"
        tar --exclude=./build -cf - . | (umask 077 && tar --touch --no-same-permissions -xf - -C "$clone")
        echo "A second build of this tree (no git) in $clone (umask 077, $locale, TZ=XYZ-13:45)"
    fi
fi

start=$SECONDS
second "$script" >"$work/$kind.log" 2>&1 || { tail -40 "$work/$kind.log" >&2; fail "$script failed in $clone ($work/$kind.log)"; }
made=$(tail -n1 "$work/$kind.log" | cut -d' ' -f1)
second_file="$clone/$made"
first_file=$made
echo "The second $kind took $((SECONDS - start)) s."
[ -f "$second_file" ] || fail "$script made no $second_file"
[ -f "$first_file" ] || fail "there is no first $first_file to compare with (build it with $script)"

if cmp -s "$first_file" "$second_file"; then
    echo "$first_file: the same bytes in both builds, SHA-256 $(sha256sum "$first_file" | cut -d' ' -f1)"
    exit 0
fi

# They differ: what, and where.
echo "FAIL: $first_file and $second_file differ:" >&2
echo "  SHA-256 $(sha256sum "$first_file" | cut -d' ' -f1) and $(sha256sum "$second_file" | cut -d' ' -f1)" >&2
# differences A B: the first bytes that differ, and for a PE file its headers.
differences() {
    echo "  $(cmp -l "$1" "$2" 2>/dev/null | wc -l) bytes differ (sizes $(stat -c %s "$1") and $(stat -c %s "$2")), the first at:" >&2
    cmp -l "$1" "$2" 2>/dev/null | head -5 | sed 's/^/    byte /' >&2 || true
    if [ "$(head -c2 "$1")" = MZ ]; then
        diff <(x86_64-w64-mingw32-objdump -p "$1" | tail -n +3) <(x86_64-w64-mingw32-objdump -p "$2" | tail -n +3) \
            | head -20 | sed 's/^/    /' >&2 || true
    fi
}
if [ "$kind" = deb ]; then
    diff <(dpkg-deb --info "$first_file") <(dpkg-deb --info "$second_file") | sed 's/^/  control: /' >&2 || true
    diff <(dpkg-deb --contents "$first_file") <(dpkg-deb --contents "$second_file") | sed 's/^/  contents: /' >&2 || true
    dpkg-deb --raw-extract "$first_file" "$tmp/first"
    dpkg-deb --raw-extract "$second_file" "$tmp/second"
else
    for which in first second; do
        file=${which}_file
        7z x -y -bd -o"$tmp/$which" "${!file}" >/dev/null
        # One line a file: its path, size, time and attributes as NSIS keeps them.
        7z l -slt "${!file}" | awk '/^Path = / { if (line) print line; line = substr($0, 8) }
            /^(Size|Modified|Attributes) = / { line = line ", " $0 } END { print line }' | sed 1d >"$tmp/$which.list"
    done
    diff "$tmp/first.list" "$tmp/second.list" | grep '^[<>]' | sed 's/^/  listing: /' >&2 || true
fi
diff -rq "$tmp/first" "$tmp/second" | while read -r line; do
    echo "  $line" >&2
    if [[ $line =~ ^Files\ (.*)\ and\ (.*)\ differ$ ]]; then
        differences "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    fi
done
exit 1
