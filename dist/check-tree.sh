#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks an installed Quirindo under ROOT (installed with the prefix /usr):
# exactly the expected files, runnable programs, icons of the size their
# folder names, a desktop entry and metainfo that the freedesktop.org and
# AppStream validators accept, and the release VERSION in the metainfo.
# With --package, the tree is an unpacked Debian package: the command lies in
# /usr/games, the manual page and the licences are compressed, and the
# copyright, the changelog and lintian's overrides are there too.
# Usage: check-tree.sh [--package] ROOT VERSION
set -euo pipefail
package=false
if [ "$1" = --package ]; then
    package=true
    shift
fi
root=$1
version=$2
id=de.marlwick.quirindo

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

sizes="16 22 24 32 48 64 128 256"
bindir=usr/bin
gz=
if $package; then
    bindir=usr/games
    gz=.gz
fi
expected=$(
    echo "$bindir/quirindo"
    echo usr/libexec/quirindo/quirindo
    echo "usr/share/applications/$id.desktop"
    echo "usr/share/metainfo/$id.metainfo.xml"
    for size in $sizes; do echo "usr/share/icons/hicolor/${size}x$size/apps/$id.png"; done
    echo "usr/share/icons/hicolor/scalable/apps/$id.svg"
    echo "usr/share/man/man6/quirindo.6$gz"
    printf "usr/share/doc/quirindo/%s$gz\\n" LICENSE OFL-ComicNeue.txt OFL-Liberation.txt
    $package && printf '%s\n' usr/share/doc/quirindo/changelog.gz usr/share/doc/quirindo/copyright \
        usr/share/lintian/overrides/quirindo
    true
)
actual=$(cd "$root" && find . \( -type f -o -type l \) -printf '%P\n')
diff -u <(sort <<<"$expected") <(sort <<<"$actual") >&2 || fail "the installed files differ from the expected ones (- expected, + installed)"

for program in "$bindir/quirindo" usr/libexec/quirindo/quirindo; do
    [ -x "$root/$program" ] || fail "$program is not executable"
done
for size in $sizes; do
    icon="$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png"
    [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x$size" ] \
        || fail "$icon: $(identify -format '%m %wx%h' "$icon")"
done

desktop="$root/usr/share/applications/$id.desktop"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate: $metainfo"
# The entry starts the launcher and shows the icon installed above.
grep -qx 'Exec=quirindo' "$desktop" || fail "the desktop entry does not start quirindo"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
grep -q "<release version=\"$version\" " "$metainfo" || fail "the metainfo has no release $version"
