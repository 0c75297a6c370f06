#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: ./package builds it, lintian finds no error in it, it
# holds exactly the tree check-tree.sh expects of a package, at the project's
# version, and the game unpacked from it starts as a new user starts it. The
# package is only unpacked into a temporary folder, never installed.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir -p build
./package >build/package.log 2>&1 || { cat build/package.log >&2; fail "./package failed"; }
deb=$(tail -n1 build/package.log)
[ -f "$deb" ] || fail "./package made no package ($deb)"
lintian --fail-on error "$deb" || fail "lintian found errors in $deb"
dist/check-hardening.sh deb "$deb"

version=$(sed -n 's/^project(Quirindo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] \
    || fail "the package's version $(dpkg-deb --field "$deb" Version) is not the project's $version (debian/changelog)"

dpkg-deb --extract "$deb" "$tmp/root"
diff <(dpkg-deb --contents "$deb" | grep -v '^d' | sed 's|.* \./||; s| -> .*||' | sort) \
    <(cd "$tmp/root" && find . \( -type f -o -type l \) -printf '%P\n' | sort) >&2 \
    || fail "dpkg-deb --contents and the unpacked tree differ"
dist/check-tree.sh --package "$tmp/root" "$version"
bash tests/e2e/installed.sh "$tmp/root"
echo "$deb: lintian without errors, the expected tree, starts"
