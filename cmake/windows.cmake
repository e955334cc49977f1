# The Windows builds: nirevo.dll with its export table and version resource,
# the stand-in player, the saori-call host and the end-to-end tests.
enable_language(RC)

# The C and C++ runtimes go into every binary, so that the DLL imports only
# what every Windows has.
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)
# The same commit gives the same bytes, wherever and whenever it is built: no
# link time in the PE headers (and no build paths, as in every build).
add_link_options(-Wl,--no-insert-timestamp)
# Small over fast: the module's cost is in the calls it makes, not its code;
# each function and datum in a section of its own, so that the linker drops
# what nothing calls.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -ffunction-sections -fdata-sections -DNDEBUG")
add_link_options($<$<CONFIG:Release>:-Wl,--gc-sections>)

if(NIREVO_PLAIN_EXPORTS)
  set(NIREVO_PLAIN_EXPORT_LINES "  load\n  unload\n  request")
else()
  set(NIREVO_PLAIN_EXPORT_LINES "")
endif()
configure_file(src/windows/nirevo.def.in nirevo.def @ONLY)
configure_file(src/windows/version.rc.in version.rc @ONLY)

add_library(nirevo SHARED ${NIREVO_MODULE_SOURCES} src/platform/win32_platform.cc
            src/platform/win32_current.cc src/windows/runtime_trims.cc
            ${CMAKE_CURRENT_BINARY_DIR}/nirevo.def ${CMAKE_CURRENT_BINARY_DIR}/version.rc)
set_target_properties(nirevo PROPERTIES PREFIX "" OUTPUT_NAME nirevo)
target_include_directories(nirevo PRIVATE src)
target_link_libraries(nirevo PRIVATE nirevo_warnings)

# What the tools say to a person: in the user's language, shown right on
# any console.
add_library(tool_text STATIC tools/common/language.cc tools/common/console_text.cc)
target_include_directories(tool_text PUBLIC tools)
target_link_libraries(tool_text PUBLIC nirevo_warnings)

# The SAORI host on the command line, and the stand-in player.
add_library(saori_host STATIC tools/saori_host/saori_host.cc tools/saori_host/load_failure.cc
            tools/saori_host/saori_request.cc)
target_include_directories(saori_host PUBLIC tools/saori_host)
target_link_libraries(saori_host PUBLIC tool_text)

add_executable(saori-call tools/saori_call/saori_call.cc tools/saori_call/saori_call_request.cc
               tools/saori_call/saori_call_text.cc)
target_link_libraries(saori-call PRIVATE saori_host)

# nirevo-check: the module's own window search, with a report of each verdict.
add_executable(nirevo-check tools/nirevo_check/nirevo_check.cc
               tools/nirevo_check/check_report.cc tools/nirevo_check/check_text.cc
               src/player/window_search.cc src/player/image_path.cc
               src/platform/win32_platform.cc src/platform/win32_current.cc)
target_include_directories(nirevo-check PRIVATE src)
target_link_libraries(nirevo-check PRIVATE tool_text)

add_executable(standin_player WIN32 tools/standin_player/standin_player.cc)
set_target_properties(standin_player PROPERTIES OUTPUT_NAME winamp)
target_link_libraries(standin_player PRIVATE nirevo_warnings)

# End-to-end tests, run under Wine as the lines of cmake/e2e_lines.cmake.
if(NIREVO_TESTS)
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "the end-to-end tests need GoogleTest's sources in /usr/src/googletest "
                        "(package googletest), or configure with -DNIREVO_TESTS=OFF")
  endif()
  if(NIREVO_MINGW_THREADS STREQUAL "win32")
    message(FATAL_ERROR "GoogleTest needs std::mutex, which the win32-threads runtime lacks: "
                        "build the tests with the posix variant (preset mingw-i686-tests)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The waits of tests/e2e/waits.txt as C++ constants, as
  # scripts/wine/waits.sh, the table's one reader, lists them; their bounds
  # come when the program runs (NIREVO_WAITS).
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine/waits.sh --table OUTPUT_VARIABLE table
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" table "${table}")
  set(NIREVO_WAITS "")
  set(every_wait "")
  foreach(line IN LISTS table)
    string(REPLACE "\t" ";" wait "${line}")
    list(LENGTH wait fields)
    if(NOT fields EQUAL 2 OR line MATCHES "[\"\\]")
      message(FATAL_ERROR "tests/e2e/waits.txt: a wait's words hold a ; \" or \\: ${line}")
    endif()
    list(GET wait 0 name)
    list(GET wait 1 what)
    string(APPEND NIREVO_WAITS "inline constexpr Wait ${name}{\"${name}\", \"${what}\"};\n")
    string(APPEND every_wait "&${name}, ")
  endforeach()
  string(APPEND NIREVO_WAITS "inline constexpr const Wait* kEveryWait[] = {${every_wait}};\n")
  file(CONFIGURE OUTPUT e2e_waits.h
       CONTENT "// Generated from tests/e2e/waits.txt: edit that table.\n${NIREVO_WAITS}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS tests/e2e/waits.txt)

  add_executable(nirevo_e2e tests/e2e/e2e_main.cc tests/e2e/module_e2e_test.cc
                 tests/e2e/player_process.cc tests/e2e/toolhelp_widening.cc
                 tests/e2e/import_rewrite.cc tests/e2e/block_releases.cc
                 tests/e2e/win32_arguments.cc tests/e2e/exhausted_memory.cc
                 tests/e2e/waits.cc tests/e2e/desktop.cc tests/e2e/line_verdict_test.cc)
  target_include_directories(nirevo_e2e PRIVATE src tools/standin_player ${CMAKE_CURRENT_BINARY_DIR})
  # The copy that the prefixes report as Windows 98 (its name is in their
  # registry), as scripts/wine/layout.sh names it.
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine/layout.sh win98_copy
                  OUTPUT_VARIABLE win98_copy OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  add_custom_command(TARGET nirevo_e2e POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:nirevo_e2e>
                             $<TARGET_FILE_DIR:nirevo_e2e>/${win98_copy})
  target_link_libraries(nirevo_e2e PRIVATE saori_host gtest)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Room for a request of 1 GiB, as a host whose image says it handles
    # addresses above 2 GiB has.
    target_link_options(nirevo_e2e PRIVATE -Wl,--large-address-aware)
  endif()

  # The module once more, its platform wrapped in fault injection.
  add_library(nirevo_faults SHARED ${NIREVO_MODULE_SOURCES} src/platform/win32_platform.cc
              src/windows/fault_platform.cc src/testing/fault_injection.cc
              src/windows/nirevo_faults.def)
  set_target_properties(nirevo_faults PROPERTIES PREFIX "" OUTPUT_NAME nirevo_faults)
  target_include_directories(nirevo_faults PRIVATE src)
  target_link_libraries(nirevo_faults PRIVATE nirevo_warnings)
  add_dependencies(nirevo_e2e nirevo_faults)
endif()

# The side-by-side benchmark host: the DLL next to the bare Win32 calls.
if(NIREVO_TESTS)
  add_executable(nirevo_bench_host tools/bench_host/bench_host.cc tests/e2e/player_process.cc
                 tests/e2e/waits.cc)
  target_include_directories(nirevo_bench_host PRIVATE tests/e2e src tools/standin_player
                             ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(nirevo_bench_host PRIVATE saori_host)
endif()
