// Tests that fail or skip on purpose, for the harness's own lines that show
// a line's verdict is red when one of its tests failed or was skipped.
// Disabled: they run only when a line asks for them
// (--gtest_also_run_disabled_tests).
#include <gtest/gtest.h>

TEST(LineVerdict, DISABLED_Fails) { ADD_FAILURE() << "a test that fails on purpose"; }

TEST(LineVerdict, DISABLED_Skips) { GTEST_SKIP() << "a test that skips on purpose"; }
