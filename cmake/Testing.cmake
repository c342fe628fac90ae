# Test helpers shared by every test folder.
#
# pyrelle_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [LABELS l ...] [ENV K=V ...] [SERIAL])
# builds one GoogleTest program and registers it as one CTest test. By default SDL runs
# headless (dummy video and audio drivers); a test that needs a real X display sets
# ENV SDL_VIDEODRIVER=x11 and LABELS x11 (such tests run one at a time). SERIAL marks tests that bind fixed ports or devices.
# LABELS threads puts a test into the ThreadSanitizer run: every test that starts a thread carries
# it, in its own process (a device draws in bands on threads, SDL's audio plays on one) or in a
# program that it starts. The ThreadSanitizer prints the suppressions that matched at exit, which
# ./test gathers from the run's log.

if(EXISTS /usr/src/googletest/CMakeLists.txt)
  # Built from source with our flags, so that the sanitizer builds instrument it as well.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()

set(PYRELLE_TEST_ENV
    SDL_VIDEODRIVER=dummy
    SDL_AUDIODRIVER=dummy
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp:print_suppressions=1")

# The programs of the tests labelled threads: all that the ThreadSanitizer build needs to build.
add_custom_target(threads-tests)

function(pyrelle_add_test)
  cmake_parse_arguments(T "SERIAL" "NAME" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  # One CTest test per test program. Later entries win: a test's own ENV overrides the defaults.
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "${PYRELLE_TEST_ENV};${T_ENV};PYRELLE_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;PYRELLE_RUN_DIR=${PYRELLE_RUN_DIR}"
    TIMEOUT 300)
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if("x11" IN_LIST T_LABELS)
    # The X tests share one virtual display, where windows take each other's focus: one at a time.
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK x11-display)
  endif()
  if("threads" IN_LIST T_LABELS)
    add_dependencies(threads-tests ${T_NAME})
  endif()
  if(T_SERIAL)
    set_tests_properties(${T_NAME} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()
