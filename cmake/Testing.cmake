# Test helpers shared by every test folder.
#
# pyrelle_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [LABELS l ...] [ENV K=V ...]
#                   [TIMEOUT seconds] [PROCESSORS n] [COST seconds] [EACH_TEST])
# builds one GoogleTest program and registers it as one CTest test (TIMEOUT: 300 s unless given;
# PROCESSORS: the cores that one of its tests keeps busy, for a test that runs several programs,
# so that ctest -j does not start more of them at once than the machine runs; COST: about how long
# it runs, so that ctest starts it before the short tests even without timings of an earlier run,
# and the run does not end waiting for a long test that started last).
# EACH_TEST registers one CTest test per GoogleTest test instead, name.Suite.Test, so that ctest
# runs the program's long tests side by side; the tests are found in the sources' TEST and TEST_F
# lines, and the test called name runs every other test of the program (a TEST_P, or one that the
# search missed), so that none is left out. By default SDL runs
# headless (dummy video and audio drivers); a test that needs a real X display sets
# ENV SDL_VIDEODRIVER=x11 and LABELS x11, and runs under a virtual display of its own
# (tests/with_display), beside the others. A test that binds a
# fixed port, or starts a program that does, does so in a network namespace of its own
# (tests/programs/own_network.h), so that it runs beside anything else.
# LABELS threads puts a test into the ThreadSanitizer run: every test that starts a thread carries
# it, in its own process (a device draws in bands on threads, SDL's audio plays on one) or in a
# program that it starts. The ThreadSanitizer prints the suppressions that matched at exit, which
# ./test gathers from the run's log.

if(EXISTS /usr/src/googletest/CMakeLists.txt)
  # Built from source with our flags, so that the sanitizer builds instrument it as well.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # At -O3, GCC 12 takes a string append inlined into GoogleTest's own gtest.cc for an overlapping
  # copy (-Wrestrict, a false positive of that compiler in libstdc++'s code): not ours to change.
  target_compile_options(gtest PRIVATE -Wno-restrict)
else()
  find_package(GTest REQUIRED)
endif()

set(PYRELLE_TEST_ENV
    SDL_VIDEODRIVER=dummy
    SDL_AUDIODRIVER=dummy
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp:print_suppressions=1")

# Runs a test program under a virtual X display of its own.
set(PYRELLE_WITH_DISPLAY ${CMAKE_SOURCE_DIR}/tests/with_display)

# The programs of the tests labelled threads: all that the ThreadSanitizer build needs to build.
add_custom_target(threads-tests)

# The names Suite.Test of the TEST and TEST_F lines of the sources, in out.
function(pyrelle_gtest_names out)
  set(names "")
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE)
    # A change to the tests of the file registers them anew.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(STRINGS ${path} lines REGEX "^TEST(_F)?\\([A-Za-z0-9_]+, *[A-Za-z0-9_]+\\)")
    foreach(line ${lines})
      string(REGEX REPLACE "^TEST(_F)?\\(([A-Za-z0-9_]+), *([A-Za-z0-9_]+)\\).*" "\\2.\\3" name
             "${line}")
      list(APPEND names ${name})
    endforeach()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

function(pyrelle_add_test)
  cmake_parse_arguments(T "EACH_TEST" "NAME;TIMEOUT;PROCESSORS;COST" "SOURCES;LIBS;LABELS;ENV"
                        ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(NOT T_PROCESSORS)
    set(T_PROCESSORS 1)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  if("x11" IN_LIST T_LABELS)
    set(command ${PYRELLE_WITH_DISPLAY} $<TARGET_FILE:${T_NAME}>)
  else()
    set(command $<TARGET_FILE:${T_NAME}>)
  endif()
  set(tests ${T_NAME})
  if(T_EACH_TEST)
    pyrelle_gtest_names(names ${T_SOURCES})
    set(others "-")
    foreach(name ${names})
      add_test(NAME ${T_NAME}.${name} COMMAND ${command} --gtest_filter=${name}
               WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      list(APPEND tests ${T_NAME}.${name})
      string(APPEND others "${name}:")
    endforeach()
    add_test(NAME ${T_NAME} COMMAND ${command} --gtest_filter=${others}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  else()
    add_test(NAME ${T_NAME} COMMAND ${command} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  # Later entries win: a test's own ENV overrides the defaults.
  set_tests_properties(${tests} PROPERTIES
    ENVIRONMENT "${PYRELLE_TEST_ENV};${T_ENV};PYRELLE_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;PYRELLE_RUN_DIR=${PYRELLE_RUN_DIR}"
    TIMEOUT ${T_TIMEOUT} PROCESSORS ${T_PROCESSORS})
  # Each test's temporary files go to a folder of its own in the build (TMPDIR for the C++
  # library and the shell, TEST_TMPDIR for GoogleTest's TempDir), so that tests of the same name in
  # a second build or a second checkout, running at the same time, never share a file.
  foreach(test ${tests})
    set(scratch ${CMAKE_CURRENT_BINARY_DIR}/scratch/${test})
    file(MAKE_DIRECTORY ${scratch})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "TMPDIR=${scratch};TEST_TMPDIR=${scratch}/")
  endforeach()
  if(T_COST)
    set_tests_properties(${tests} PROPERTIES COST ${T_COST})
  endif()
  if(T_LABELS)
    set_tests_properties(${tests} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if("threads" IN_LIST T_LABELS)
    add_dependencies(threads-tests ${T_NAME})
  endif()
endfunction()
