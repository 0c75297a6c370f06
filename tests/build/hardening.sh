#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening defaults of cmake/Quirindo.cmake, and a packager's flags
# winning over them: for each case, a small program (hardening/) is built with
# the project's rules, a build type and the packager's CXXFLAGS and LDFLAGS,
# and what it got is read from the file (dist/check-hardening.sh --list).
# Usage: hardening.sh CXX_COMPILER GENERATOR
set -euo pipefail
compiler=$1
generator=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

all="pie relro bindnow stack-protector fortify"
debian_cxxflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
debian_cppflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
debian_ldflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
# what | build type | CXXFLAGS | LDFLAGS | what the program must have, and nothing else
cases=(
    "the release preset's build type|Release|||$all"
    "a debug build: no _FORTIFY_SOURCE without optimisation|Debug|||pie relro bindnow stack-protector"
    "no build type, optimised by the packager||-O2||$all"
    "Debian's flags, as debhelper passes them|None|$debian_cxxflags $debian_cppflags|$debian_ldflags|$all"
    "the packager's flags turn each off|Release|-fno-stack-protector -U_FORTIFY_SOURCE|-Wl,-z,norelro -Wl,-z,lazy -no-pie|"
    "the packager's flags turn some off|RelWithDebInfo|-fno-stack-protector|-Wl,-z,lazy|pie relro fortify"
    "sanitizers: no _FORTIFY_SOURCE|RelWithDebInfo|-fsanitize=address|-fsanitize=address|pie relro bindnow stack-protector"
)
failed=0
for case in "${cases[@]}"; do
    IFS='|' read -r what type cxxflags ldflags expected <<<"$case"
    build="$tmp/build"
    rm -rf "$build"
    if ! CXXFLAGS="$cxxflags" LDFLAGS="$ldflags" cmake -S "$here/hardening" -B "$build" -G "$generator" \
        -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE="$type" >"$tmp/log" 2>&1 \
        || ! cmake --build "$build" >>"$tmp/log" 2>&1; then
        cat "$tmp/log" >&2
        echo "FAIL: $what: the program was not built" >&2
        failed=1
        continue
    fi
    has=$("$here/../../dist/check-hardening.sh" --list elf "$build/probe" | sort | xargs)
    expected=$(tr ' ' '\n' <<<"$expected" | sort | xargs)
    if [ "$has" = "$expected" ]; then
        echo "ok: $what: ${has:-nothing}"
    else
        grep 'Hardening:' "$tmp/log" >&2 || true
        echo "FAIL: $what (CXXFLAGS '$cxxflags', LDFLAGS '$ldflags'): has '$has', expected '$expected'" >&2
        failed=1
    fi
done
exit $failed
