# The end-to-end lines: the module driven for real under Wine, each line a
# CTest test that runs the end-to-end program (tests/e2e/) in a Wine prefix
# of the project's own against the stand-in player, in a configuration users
# meet. Builds nothing: the Windows presets build what the lines run.
#
# Each line is declared once, in the list at the end: its name (host, DLL,
# player, process inspection, user), the prefix it runs in, the number of
# tests it must run (its pass condition: the program's own "line passed: N
# tests.", printed only when every test passed), its program and arguments,
# and its labels. What the lines share is declared as fixtures: the display
# and each prefix (scripts/wine/display.sh, scripts/wine/prefix.sh); one
# line at a time per prefix is a resource lock, so that `ctest -j2` runs the
# two prefixes' lines side by side.
#
# Where the kernel runs no 32-bit code, a line labelled 32bit runs in the
# emulated machine (scripts/emulated-machine/run.sh), which configures the
# preset e2e-emulated there and runs that one line with its fixtures; the
# test command instead runs every such line in one boot.
enable_testing()

set(NIREVO_E2E_EMULATED OFF CACHE BOOL "This tree runs in the emulated machine, where 32-bit code runs")
set(builds ${CMAKE_SOURCE_DIR}/build)
set(wine ${CMAKE_SOURCE_DIR}/scripts/wine)

if(NIREVO_E2E_EMULATED)
  set(runs_32bit ON)
else()
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/runs-32bit.sh RESULT_VARIABLE no_32bit)
  if(no_32bit EQUAL 0)
    set(runs_32bit ON)
  else()
    set(runs_32bit OFF)
  endif()
endif()

# The bounds of tests/e2e/waits.txt, times the wait scale (NIREVO_WAIT_SCALE
# when configured, else 1, or 3 in the emulated machine), as waits.sh says.
function(nirevo_wait name out)
  if(NIREVO_E2E_EMULATED)
    set(ENV{NIREVO_EMULATED_MACHINE} 1)
  endif()
  execute_process(COMMAND ${wine}/waits.sh ${name} OUTPUT_VARIABLE seconds
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()
nirevo_wait(kLineRuns line_timeout)
nirevo_wait(kFirstPlayer first_player)
nirevo_wait(kBootEnds boot_ends)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/waits.txt)

# The Windows form of a path on this machine (drive Z: is the root).
function(nirevo_windows_path path out)
  string(REPLACE "/" "\\" windows "Z:${path}")
  set(${out} "${windows}" PARENT_SCOPE)
endfunction()

# Fixtures: the display, then each prefix made or judged, kept and readied
# (its Wine server, the desktop, a first player). A prefix's set-up can take
# as long as making it (a new machine, or a busy one).
math(EXPR prefix_timeout "${boot_ends} + ${first_player} * 3")
add_test(NAME "e2e: display" COMMAND ${wine}/display.sh start)
add_test(NAME "e2e: display ends" COMMAND ${wine}/display.sh stop)
set_tests_properties("e2e: display" PROPERTIES FIXTURES_SETUP display TIMEOUT 300 LABELS fixture)
set_tests_properties("e2e: display ends" PROPERTIES FIXTURES_CLEANUP display TIMEOUT 300 LABELS fixture)
# Where no 32-bit code runs, the 32-bit prefix is made in the emulated
# machine only.
set(prefixes 64)
if(runs_32bit)
  set(prefixes 32 64)
endif()
foreach(bits IN LISTS prefixes)
  add_test(NAME "e2e: ${bits}-bit prefix" COMMAND ${wine}/prefix.sh setup ${bits})
  add_test(NAME "e2e: ${bits}-bit prefix ends" COMMAND ${wine}/prefix.sh cleanup ${bits})
  set_tests_properties("e2e: ${bits}-bit prefix" PROPERTIES
                       FIXTURES_SETUP prefix${bits} FIXTURES_REQUIRED display
                       RESOURCE_LOCK prefix${bits} TIMEOUT ${prefix_timeout} LABELS fixture)
  set_tests_properties("e2e: ${bits}-bit prefix ends" PROPERTIES
                       FIXTURES_CLEANUP prefix${bits} FIXTURES_REQUIRED display
                       RESOURCE_LOCK prefix${bits} TIMEOUT 600 LABELS fixture)
endforeach()

# nirevo_e2e_line(NAME PREFIX 32|64 TESTS N PROGRAM EXE [LABELS ...]
#                 [ENVIRONMENT ...] [ARGS ...])
# One line: EXE run in the prefix with ARGS; it passes when it printed
# "line passed: N tests.". Label 32bit: the line needs 32-bit code.
function(nirevo_e2e_line name)
  cmake_parse_arguments(PARSE_ARGV 1 line "" "PREFIX;TESTS;PROGRAM" "LABELS;ENVIRONMENT;ARGS")
  if("32bit" IN_LIST line_LABELS AND NOT runs_32bit)
    # In the emulated machine, with its fixtures there; the kept prefixes
    # the guest uses are held here, where they can be locked.
    string(REGEX REPLACE "([][()+.*?^$|\\\\])" "\\\\\\1" exact "${name}")
    # The line at the emulated machine's scale, and half an hour for the
    # boot and the prefixes (made anew on a busy machine).
    math(EXPR guest_timeout "${line_timeout} * 3 + 1800")
    add_test(NAME "${name}"
             COMMAND ${wine}/prefix.sh locked 32 64 --
                     ${CMAKE_SOURCE_DIR}/scripts/emulated-machine/run.sh --timeout ${guest_timeout}
                     bash -c "cmake --preset e2e-emulated >/dev/null && ctest --preset e2e-emulated --no-tests=error -R \"$1\""
                     _ "^${exact}$")
    set_tests_properties("${name}" PROPERTIES TIMEOUT ${guest_timeout} RESOURCE_LOCK emulated-machine
                         LABELS "e2e;${line_LABELS}")
    return()
  endif()
  add_test(NAME "${name}" COMMAND ${wine}/run.sh ${line_PREFIX} ${line_PROGRAM} ${line_ARGS})
  set_tests_properties("${name}" PROPERTIES
                       PASS_REGULAR_EXPRESSION "line passed: ${line_TESTS} tests\\."
                       FIXTURES_REQUIRED "display;prefix${line_PREFIX}"
                       RESOURCE_LOCK prefix${line_PREFIX}
                       TIMEOUT ${line_timeout}
                       LABELS "e2e;${line_LABELS}")
  if(line_ENVIRONMENT)
    set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${line_ENVIRONMENT}")
  endif()
endfunction()

# What the lines run: the shipped DLL, saori-call and nirevo-check from the
# 32-bit build (byte for byte what the release zip holds), the 32-bit test
# host, and the 64-bit builds.
nirevo_windows_path(${builds}/mingw-i686/nirevo.dll shipped)
nirevo_windows_path(${builds}/mingw-i686-plain/nirevo.dll shipped_plain)
nirevo_windows_path(${builds}/mingw-i686 shipped_tools)
nirevo_windows_path(${builds}/mingw-x86_64-plain/nirevo.dll plain_64)
set(host_32 ${builds}/mingw-i686-tests)
set(host_64 ${builds}/mingw-x86_64)
set(player_x86 "--player=C:\\Program Files (x86)\\Winamp\\winamp.exe")
# Each NT configuration runs its suite on one line and its frozen-player
# tests on another; titles above 4 GiB need a 64-bit player; the Windows 98
# tests only under the Windows 98 setting.
set(nt_suite "--windows=nt" "--gtest_filter=-*FrozenPlayer*:Windows98.*")
set(nt_suite_below_4gib "--windows=nt" "--gtest_filter=-*TitlesAboveFourGibibytes*:*FrozenPlayer*:Windows98.*")
set(frozen "--windows=nt" "--gtest_filter=*FrozenPlayer*:Setting.*")
# What the Windows 98 setting changes, run by the copy of the program that
# the prefix reports as Windows 98: the window search walks Toolhelp's
# process list instead of asking PSAPI, so the tests of that search (no
# player, the player found, decoys refused, a long title, every call of the walk failing,
# no handle left, exhausted memory along the way, Wine's bare names). The
# rest finds the window the same way on either path, and the tools run as
# programs of their own.
set(toolhelp "--windows=98"
    "--gtest_filter=ModuleTest.PlayerNotRunning:ModuleTest.TransportCommandsReachThePlayer:ModuleTest.DecoyWindowsAreNotThePlayer:ModuleTest.ALongTitleStillFindsThePlayer:ModuleTest.NoHandleOrLibraryIsLeftBehind:ModuleTest.ExhaustedMemoryAnswersTheFallback:FaultsTest.*:Windows98.*:Setting.*")
# As on a Japanese Windows, where most ghost authors are: the tools speak
# Japanese, and the code page is Shift_JIS's. Wine takes the user's
# interface language and the code page from LC_ALL (the locale need not be
# installed).
set(japanese ENVIRONMENT LC_ALL=ja_JP.UTF-8 ARGS --language=ja)

set(host32 "32-bit host, shipped 32-bit DLL, 32-bit player")
nirevo_e2e_line("${host32}, NT (PSAPI), Japanese user" PREFIX 32 TESTS 23 LABELS 32bit
  PROGRAM ${host_32}/nirevo_e2e.exe ${japanese}
  --module=${shipped} --plain-dll=${shipped_plain} --tools=${shipped_tools} ${nt_suite_below_4gib})
nirevo_e2e_line("${host32}, NT (PSAPI), Japanese user: the player stops answering, then answers again"
  PREFIX 32 TESTS 3 LABELS 32bit frozen
  PROGRAM ${host_32}/nirevo_e2e.exe ${japanese}
  --module=${shipped} --plain-dll=${shipped_plain} --tools=${shipped_tools} ${frozen})
nirevo_e2e_line("${host32}, Windows 98 (Toolhelp), English user" PREFIX 32 TESTS 9 LABELS 32bit win98
  PROGRAM ${host_32}/nirevo_e2e_win98.exe ARGS --module=${shipped} --tools=${shipped_tools} ${toolhelp})

set(player32 "64-bit host, 64-bit DLL, 32-bit player in Program Files (x86)")
nirevo_e2e_line("${player32}, NT (PSAPI), English user" PREFIX 64 TESTS 23 LABELS 32bit
  PROGRAM ${host_64}/nirevo_e2e.exe ARGS ${player_x86} --plain-dll=${plain_64} ${nt_suite_below_4gib})
nirevo_e2e_line("${player32}, NT (PSAPI), English user: the player stops answering, then answers again"
  PREFIX 64 TESTS 3 LABELS 32bit frozen
  PROGRAM ${host_64}/nirevo_e2e.exe ARGS ${player_x86} --plain-dll=${plain_64} ${frozen})

set(player64 "64-bit host, 64-bit DLL, 64-bit player")
nirevo_e2e_line("${player64} with titles above 4 GiB, NT (PSAPI), English user" PREFIX 64 TESTS 24
  PROGRAM ${host_64}/nirevo_e2e.exe ARGS --plain-dll=${plain_64} ${nt_suite})
nirevo_e2e_line("${player64} with titles above 4 GiB, NT (PSAPI), English user: the player stops answering, then answers again"
  PREFIX 64 TESTS 3 LABELS frozen
  PROGRAM ${host_64}/nirevo_e2e.exe ARGS --plain-dll=${plain_64} ${frozen})
nirevo_e2e_line("${player64}, Windows 98 (Toolhelp), English user" PREFIX 64 TESTS 9 LABELS win98
  PROGRAM ${host_64}/nirevo_e2e_win98.exe ARGS ${toolhelp})

# The failure paths of the end-to-end program that no passing line reaches
# (tests/harness/wine/), in the 64-bit prefix.
add_test(NAME "harness: the end-to-end program's failure paths under Wine"
         COMMAND bats ${CMAKE_SOURCE_DIR}/tests/harness/wine/failure-paths.bats)
math(EXPR harness_timeout "${line_timeout} * 2")
set_tests_properties("harness: the end-to-end program's failure paths under Wine" PROPERTIES
                     FIXTURES_REQUIRED "display;prefix64" RESOURCE_LOCK prefix64
                     TIMEOUT ${harness_timeout} LABELS harness)

# The pass condition of a line holds: the same program and tests are green
# as a line that declares the one test they are, and red as a line that
# declares two (and so that test, which expects red, green).
set(one_test PROGRAM ${host_64}/nirevo_e2e.exe ARGS --plain-dll=${plain_64} --windows=nt
    --gtest_filter=PlainNames.*)
nirevo_e2e_line("harness: a line that runs the tests it declares is green" PREFIX 64 TESTS 1
  LABELS harness ${one_test})
nirevo_e2e_line("harness: a line that runs one test fewer than it declares is red" PREFIX 64 TESTS 2
  LABELS harness ${one_test})
set_tests_properties("harness: a line that runs one test fewer than it declares is red" PROPERTIES
                     WILL_FAIL TRUE)
