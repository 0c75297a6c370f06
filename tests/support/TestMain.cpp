// SPDX-License-Identifier: GPL-3.0-or-later
// The main of our GoogleTest programs: GoogleTest's own, but a run whose
// tests all skipped ends with the status CTest counts as skipped.
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return quirindo::RunTests();
}
