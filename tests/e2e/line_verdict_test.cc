// A test that fails on purpose, for the harness's own line that shows a
// line's verdict is red when one of its tests failed. Disabled: it runs only
// when a line asks for it (--gtest_also_run_disabled_tests). A line whose
// test is skipped needs no such test: PlainNames skips without --plain-dll.
#include <gtest/gtest.h>

TEST(LineVerdict, DISABLED_Fails) { ADD_FAILURE() << "a test that fails on purpose"; }
