# Seconds a test may take. Under Wine a test that outlives its usual minute
# or two is waiting on a server that crashed, and the retry of
# scripts/check-windows runs it again: sooner is better there.
if(ZUNO_TEST_LAUNCHER)
  set(ZUNO_TEST_TIMEOUT 300)
else()
  set(ZUNO_TEST_TIMEOUT 600)
endif()

# zuno_add_test(name SOURCES ... LIBS ... LABEL layer [ENV ...])
# One executable per test, registered with CTest under its layer's label.
function(zuno_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${ZUNO_GTEST_LIBS})
  # Tests include their shared helpers by folder, as "support/hex.h".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    ZUNO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${ZUNO_TEST_LAUNCHER} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${ZUNO_TEST_TIMEOUT})
  # No test reads or writes the user's own home or settings (Qt keeps its
  # file dialog's history there); under Wine they live in the prefix.
  if(NOT WIN32)
    set(_home ${CMAKE_CURRENT_BINARY_DIR}/home-${name})
    file(MAKE_DIRECTORY ${_home})
    list(PREPEND T_ENV HOME=${_home} XDG_CONFIG_HOME=${_home}/.config)
  endif()
  if(T_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENV}")
  endif()
endfunction()

# zuno_rerun_test(name AS other PREFIX dir [LAUNCH args...] [ARGS args...] [ENV ...])
# The test's program once more under Wine, in a prefix of its own (another
# code page, another dpi), under its label and timeout; ARGS go to the
# program (a --gtest_filter).
function(zuno_rerun_test name)
  cmake_parse_arguments(R "" "AS;PREFIX" "LAUNCH;ARGS;ENV" ${ARGN})
  add_test(NAME ${R_AS} COMMAND ${ZUNO_TEST_LAUNCHER} --prefix ${R_PREFIX} ${R_LAUNCH}
    $<TARGET_FILE:${name}> ${R_ARGS})
  get_test_property(${name} LABELS labels)
  set_tests_properties(${R_AS} PROPERTIES LABELS "${labels}" TIMEOUT ${ZUNO_TEST_TIMEOUT}
    ENVIRONMENT "${R_ENV}")
endfunction()
