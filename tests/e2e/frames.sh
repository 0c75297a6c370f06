#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's tests that need a real X server: the running stopwatch's
# display on the screen (ui/FramesTest.cpp), under an Xvfb of their own.
# Usage: frames.sh TEST_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_start_x
QT_QPA_PLATFORM=xcb QTEST_FUNCTION_TIMEOUT=60000 "$1"
