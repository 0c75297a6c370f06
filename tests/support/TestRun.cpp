// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

namespace quirindo {

int RunTests()
{
    const int status = RUN_ALL_TESTS();
    const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    // Without the check for more than 0 tests, a filter that matches none would compare 0 == 0 and
    // count as skipped.
    if (status == 0 && tests.test_to_run_count() > 0 && tests.skipped_test_count() == tests.test_to_run_count()) {
        return kSkippedExitStatus;
    }
    return status;
}

}  // namespace quirindo
