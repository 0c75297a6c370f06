// SPDX-License-Identifier: GPL-3.0-or-later
// TestRun: how a GoogleTest program of ours ends, so that CTest counts a test
// that skipped as skipped, never as passed.
#pragma once

namespace quirindo {

// The exit status that CTest counts as skipped (SKIP_RETURN_CODE on every
// test of ours).
inline constexpr int kSkippedExitStatus = 77;

// Runs the tests that GoogleTest was told to run (InitGoogleTest first) and
// returns RUN_ALL_TESTS's status, or kSkippedExitStatus where at least one
// test ran, every test that ran skipped and none failed. CTest runs one test
// at a time, so its status is that test's.
int RunTests();

}  // namespace quirindo
