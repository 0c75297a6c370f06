#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The build that ./play starts and the README's `cmake --install` installs
# (the release preset, as a packager starts from it), installed into a
# temporary folder; its program read for its hardening (check-hardening.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --preset release >/dev/null
cmake --build --preset release
DESTDIR="$tmp" cmake --install build/release --prefix /usr >/dev/null
dist/check-hardening.sh elf "$tmp/usr/libexec/quirindo/quirindo" | sed "s|$tmp|<release, installed>|"
exit "${PIPESTATUS[0]}"
