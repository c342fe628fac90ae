# Test helpers shared by every test folder.
#
# pyrelle_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [LABELS l ...] [ENV K=V ...])
# builds one GoogleTest program and registers it as one CTest test. By default SDL runs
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

function(pyrelle_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  # One CTest test per test program. Later entries win: a test's own ENV overrides the defaults.
  if("x11" IN_LIST T_LABELS)
    add_test(NAME ${T_NAME} COMMAND ${PYRELLE_WITH_DISPLAY} $<TARGET_FILE:${T_NAME}>
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "${PYRELLE_TEST_ENV};${T_ENV};PYRELLE_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;PYRELLE_RUN_DIR=${PYRELLE_RUN_DIR}"
    TIMEOUT 300)
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if("threads" IN_LIST T_LABELS)
    add_dependencies(threads-tests ${T_NAME})
  endif()
endfunction()
