#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Window tests that need a real X server: a Qt Test program (with the test
# functions named, if any) under an Xvfb of its own, on Qt's xcb platform;
# with E2E_ACCESSIBILITY_BUS=1 also under a D-Bus session with the
# accessibility bus, Qt's accessibility switched on.
# Usage: qtest.sh TEST_PROGRAM [TEST_FUNCTION...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_start_x
if [ "${E2E_ACCESSIBILITY_BUS:-0}" = 1 ]; then
    e2e_start_accessibility_bus
fi
E2E_OUTPUT="$E2E_TMP/output"
status=0
QT_QPA_PLATFORM=xcb QTEST_FUNCTION_TIMEOUT=300000 "$@" >"$E2E_OUTPUT" 2>&1 || status=$?
cat "$E2E_OUTPUT"
[ "$status" -eq 0 ] || e2e_fail "$1 failed with status $status"
