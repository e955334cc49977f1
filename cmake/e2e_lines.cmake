# The end-to-end lines: the module driven for real under Wine, each line a
# CTest test that runs the end-to-end program (tests/e2e/) in a Wine prefix
# of the project's own against the stand-in player, in a configuration users
# meet. Builds nothing: the Windows presets build what the lines run.
#
# Each line is declared once, in the list at the end: its name (what it
# runs, then host, DLL, player, process inspection, user), the prefix it
# runs in, the number of tests it must run, its program and arguments, and
# its labels. A line passes when its program exits 0, which it does only
# when exactly that many tests ran and passed, none skipped (its
# --expect-tests). What the lines share is declared as fixtures: the display
# and each prefix (scripts/wine/display.sh, scripts/wine/prefix.sh); one
# line at a time per prefix is a resource lock, so that `ctest -j2` runs the
# two prefixes' lines side by side.
#
# Every line needs a kernel that runs 32-bit code (the prefixes hold Wine's
# 32-bit half). The list is the same on every machine; where the kernel runs
# none, scripts/e2e.sh runs this same list inside the emulated machine.
# No name holds a character that a regular expression reads otherwise, so
# that `ctest -R` takes a whole name as written.
enable_testing()

set(builds ${CMAKE_SOURCE_DIR}/build)
set(wine ${CMAKE_SOURCE_DIR}/scripts/wine)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/waits.txt
             ${wine}/timeouts.sh)

# Each CTest time-out is a minute longer than all that its script may wait
# (scripts/wine/timeouts.sh, the one place that adds the bounds up), so
# that what a reader sees is the script's own "waited for …", never a bare
# time-out.
function(nirevo_timeout step out)
  execute_process(COMMAND ${wine}/timeouts.sh ${step} OUTPUT_VARIABLE seconds
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  math(EXPR seconds "${seconds} + 60")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()
foreach(step display display-stop prefix-setup prefix-cleanup line failure-paths)
  string(REPLACE "-" "_" name ${step})
  nirevo_timeout(${step} ${name}_timeout)
endforeach()

# Fixtures: the display, then each prefix made or judged, kept and readied
# (its Wine server, the desktop, a first player).
add_test(NAME "e2e: the display starts" COMMAND ${wine}/display.sh start)
add_test(NAME "e2e: the display ends" COMMAND ${wine}/display.sh stop)
set_tests_properties("e2e: the display starts" PROPERTIES FIXTURES_SETUP display
                     TIMEOUT ${display_timeout} LABELS fixture)
set_tests_properties("e2e: the display ends" PROPERTIES FIXTURES_CLEANUP display
                     TIMEOUT ${display_stop_timeout} LABELS fixture)
foreach(bits 32 64)
  add_test(NAME "e2e: the ${bits}-bit prefix is readied" COMMAND ${wine}/prefix.sh setup ${bits})
  add_test(NAME "e2e: the ${bits}-bit prefix is let go" COMMAND ${wine}/prefix.sh cleanup ${bits})
  set_tests_properties("e2e: the ${bits}-bit prefix is readied" PROPERTIES
                       FIXTURES_SETUP prefix${bits} FIXTURES_REQUIRED display
                       RESOURCE_LOCK prefix${bits} TIMEOUT ${prefix_setup_timeout} LABELS fixture)
  set_tests_properties("e2e: the ${bits}-bit prefix is let go" PROPERTIES
                       FIXTURES_CLEANUP prefix${bits} FIXTURES_REQUIRED display
                       RESOURCE_LOCK prefix${bits} TIMEOUT ${prefix_cleanup_timeout} LABELS fixture)
endforeach()

# nirevo_e2e_line(NAME PREFIX 32|64 PROGRAM EXE [TESTS N] [LABELS ...]
#                 [ENVIRONMENT ...] [ARGS ...])
# One line: EXE run in the prefix with ARGS and --expect-tests=N, bounded
# by kLineRuns (run.sh says so when the bound runs out). N is the number
# of tests that the line's --gtest_filter selects in the program's sources
# (tests/e2e/count_tests.py), unless TESTS gives another (a red twin's).
# Label 32bit: a line that runs 32-bit code (its prefix, or its player).
function(nirevo_e2e_line name)
  cmake_parse_arguments(PARSE_ARGV 1 line "" "PREFIX;TESTS;PROGRAM" "LABELS;ENVIRONMENT;ARGS")
  if(NOT DEFINED line_TESTS)
    nirevo_count_tests(line_TESTS ${line_ARGS})
  endif()
  add_test(NAME "${name}" COMMAND ${wine}/run.sh --bound kLineRuns ${line_PREFIX} ${line_PROGRAM} ${line_ARGS}
                                  --expect-tests=${line_TESTS})
  set_tests_properties("${name}" PROPERTIES
                       FIXTURES_REQUIRED "display;prefix${line_PREFIX}"
                       RESOURCE_LOCK prefix${line_PREFIX}
                       TIMEOUT ${line_timeout}
                       LABELS "e2e;${line_LABELS}")
  if(line_ENVIRONMENT)
    set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${line_ENVIRONMENT}")
  endif()
endfunction()

# nirevo_count_tests(OUT ARGUMENT...): how many tests the end-to-end
# program runs with these arguments (its --gtest_filter and
# --gtest_also_run_disabled_tests).
file(GLOB e2e_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*_test.cc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${e2e_tests}
             ${CMAKE_SOURCE_DIR}/tests/e2e/count_tests.py)
function(nirevo_count_tests out)
  set(filter "")
  set(disabled "")
  foreach(argument ${ARGN})
    if(argument MATCHES "^--gtest_filter=(.*)$")
      set(filter "${CMAKE_MATCH_1}")
    elseif(argument STREQUAL "--gtest_also_run_disabled_tests")
      set(disabled --also-run-disabled)
    endif()
  endforeach()
  execute_process(COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/e2e/count_tests.py ${disabled} "${filter}"
                          ${e2e_tests}
                  OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# What the lines run: the shipped DLL, saori-call and nirevo-check from the
# 32-bit build (byte for byte what the release zip holds), the 32-bit test
# host, and the 64-bit builds.
# The Windows form of a path on this machine (drive Z: is the root), as
# scripts/wine/layout.sh makes it.
function(nirevo_windows_path path out)
  execute_process(COMMAND bash -c "source \"$1\"; windows_path \"$2\"" _ ${wine}/layout.sh ${path}
                  OUTPUT_VARIABLE windows COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${windows}" PARENT_SCOPE)
endfunction()
# What scripts/wine/layout.sh says once: the shipped build, the end-to-end
# programs, the 32-bit player's path beside the 64-bit host, and the copy
# of the program that a prefix reports as Windows 98.
foreach(name shipped shipped_plain e2e_program_32 e2e_program_64 player_x86 win98_copy)
  execute_process(COMMAND ${wine}/layout.sh ${name} OUTPUT_VARIABLE ${name}
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
nirevo_windows_path(${shipped} shipped_tools)
nirevo_windows_path(${shipped}/nirevo.dll shipped)
nirevo_windows_path(${shipped_plain}/nirevo.dll shipped_plain)
nirevo_windows_path(${builds}/mingw-x86_64-plain/nirevo.dll plain_64)
get_filename_component(host_32 ${e2e_program_32} DIRECTORY)
get_filename_component(host_64 ${e2e_program_64} DIRECTORY)
set(player_x86 "--player=${player_x86}")
# Each NT configuration runs its suite on one line and its frozen-player
# tests on another; titles above 4 GiB need a 64-bit player; a request too
# long to hold, a 32-bit module; the Windows 98 tests only under the
# Windows 98 setting.
set(nt_suite_32 "--windows=nt" "--gtest_filter=-*TitlesAboveFourGibibytes*:*FrozenPlayer*:Windows98.*")
set(nt_suite_64_x86_player "--windows=nt"
    "--gtest_filter=-*TitlesAboveFourGibibytes*:*RequestTooLongToHold*:*FrozenPlayer*:Windows98.*")
set(nt_suite_64 "--windows=nt" "--gtest_filter=-*RequestTooLongToHold*:*FrozenPlayer*:Windows98.*")
set(frozen "--windows=nt" "--gtest_filter=*FrozenPlayer*:Setting.*")
# What the Windows 98 setting changes, run by the copy of the program that
# the prefix reports as Windows 98: the window search walks Toolhelp's
# process list instead of asking PSAPI, so the tests of that search (no
# player, the player found, decoys refused, a long title, every call of the
# walk failing, no handle left, exhausted memory along the way, Wine's bare
# names). The rest finds the window the same way on either path, and the
# tools run as programs of their own.
set(toolhelp "--windows=98"
    "--gtest_filter=ModuleTest.PlayerNotRunning:ModuleTest.TransportCommandsReachThePlayer:ModuleTest.DecoyWindowsAreNotThePlayer:ModuleTest.ALongTitleStillFindsThePlayer:ModuleTest.NoHandleOrLibraryIsLeftBehind:ModuleTest.ExhaustedMemoryAnswersTheFallback:FaultsTest.*:Windows98.*:Setting.*")
# The user each line runs as, whoever runs it: on a Japanese Windows, where
# most ghost authors are, the tools speak Japanese and the code page is
# Shift_JIS's; on an English one, English and Windows-1252. Wine takes the
# user's interface language and the code page from LC_ALL (the locale need
# not be installed), so every line sets it, not only the Japanese ones.
set(japanese ENVIRONMENT LC_ALL=ja_JP.UTF-8 ARGS --language=ja)
set(english ENVIRONMENT LC_ALL=en_US.UTF-8 ARGS --language=en)

set(host32 "32-bit host, shipped 32-bit DLL, 32-bit player")
nirevo_e2e_line("suite: ${host32}, NT with PSAPI, Japanese user" PREFIX 32 LABELS 32bit
  PROGRAM ${host_32}/nirevo_e2e.exe ${japanese}
  --module=${shipped} --plain-dll=${shipped_plain} --tools=${shipped_tools} ${nt_suite_32})
nirevo_e2e_line("frozen player: ${host32}, NT with PSAPI, Japanese user"
  PREFIX 32 LABELS 32bit frozen
  PROGRAM ${host_32}/nirevo_e2e.exe ${japanese}
  --module=${shipped} --plain-dll=${shipped_plain} --tools=${shipped_tools} ${frozen})
nirevo_e2e_line("window search: ${host32}, Windows 98 with Toolhelp, English user" PREFIX 32
  LABELS 32bit win98
  PROGRAM ${host_32}/${win98_copy} ${english} --module=${shipped} --tools=${shipped_tools} ${toolhelp})

set(player32 "64-bit host, 64-bit DLL, 32-bit player in Program Files x86")
nirevo_e2e_line("suite: ${player32}, NT with PSAPI, English user" PREFIX 64 LABELS 32bit
  PROGRAM ${host_64}/nirevo_e2e.exe ${english} ${player_x86} --plain-dll=${plain_64} ${nt_suite_64_x86_player})
nirevo_e2e_line("frozen player: ${player32}, NT with PSAPI, English user"
  PREFIX 64 LABELS 32bit frozen
  PROGRAM ${host_64}/nirevo_e2e.exe ${english} ${player_x86} --plain-dll=${plain_64} ${frozen})

set(player64 "64-bit host, 64-bit DLL, 64-bit player")
nirevo_e2e_line("suite: ${player64} with titles above 4 GiB, NT with PSAPI, English user" PREFIX 64
  PROGRAM ${host_64}/nirevo_e2e.exe ${english} --plain-dll=${plain_64} ${nt_suite_64})
nirevo_e2e_line("frozen player: ${player64}, NT with PSAPI, English user"
  PREFIX 64 LABELS frozen
  PROGRAM ${host_64}/nirevo_e2e.exe ${english} --plain-dll=${plain_64} ${frozen})
nirevo_e2e_line("window search: ${player64}, Windows 98 with Toolhelp, English user" PREFIX 64
  LABELS win98
  PROGRAM ${host_64}/${win98_copy} ${english} ${toolhelp})

# The failure paths of the end-to-end program that no passing line reaches
# (tests/harness/wine/), by the 32-bit host with the shipped DLL, in the
# 32-bit prefix.
add_test(NAME "harness: the end-to-end program's failure paths under Wine"
         COMMAND bats ${CMAKE_SOURCE_DIR}/tests/harness/wine/failure-paths.bats)
set_tests_properties("harness: the end-to-end program's failure paths under Wine" PROPERTIES
                     FIXTURES_REQUIRED "display;prefix32" RESOURCE_LOCK prefix32
                     TIMEOUT ${failure_paths_timeout} LABELS "harness;32bit")

# A line's verdict holds: the same program and test are green as a line
# that declares the one test it is, and red, for the reason each names, as
# a line that declares two, as one whose test is skipped (no --plain-dll),
# and as one whose test fails. Each red twin passes only on its own
# reason's words. In the 64-bit prefix, so that its lines take as long in
# all as the 32-bit prefix's with the failure paths, side by side.
set(plain_names PROGRAM ${host_64}/nirevo_e2e.exe ${english} --windows=nt --gtest_filter=PlainNames.*)
nirevo_e2e_line("harness: a line that runs the tests it declares is green" PREFIX 64
  LABELS harness ${plain_names} --plain-dll=${plain_64})
nirevo_e2e_line("harness: a line that runs one test fewer than it declares is red" PREFIX 64
  TESTS 2 LABELS harness ${plain_names} --plain-dll=${plain_64})
nirevo_e2e_line("harness: a line whose test is skipped is red" PREFIX 64
  LABELS harness ${plain_names})
nirevo_e2e_line("harness: a line whose test fails is red" PREFIX 64
  LABELS harness PROGRAM ${host_64}/nirevo_e2e.exe
  ${english} --gtest_filter=LineVerdict.DISABLED_Fails --gtest_also_run_disabled_tests)
set(red_twins
    "harness: a line that runs one test fewer than it declares is red"
    "line failed: 2 tests declared, 1 ran: 1 passed, 0 skipped, 0 failed\\."
    "harness: a line whose test is skipped is red"
    "line failed: 1 tests declared, 1 ran: 0 passed, 1 skipped, 0 failed\\."
    "harness: a line whose test fails is red"
    "line failed: 1 tests declared, 1 ran: 0 passed, 0 skipped, 1 failed\\.")
while(red_twins)
  list(POP_FRONT red_twins twin reason)
  set_tests_properties("${twin}" PROPERTIES PASS_REGULAR_EXPRESSION "${reason}"
                       FAIL_REGULAR_EXPRESSION "line passed")
endwhile()

# Every test waits at the scale its time-out was made at, or is refused
# (scripts/wine/waits.sh): a list configured on the host and run in the
# emulated machine, or the other way, never runs with time-outs shorter
# than its bounds.
execute_process(COMMAND ${wine}/waits.sh --scale OUTPUT_VARIABLE scale
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_property(all_tests DIRECTORY PROPERTY TESTS)
foreach(test IN LISTS all_tests)
  set_property(TEST "${test}" APPEND PROPERTY ENVIRONMENT NIREVO_CONFIGURED_WAIT_SCALE=${scale})
endforeach()
