# quillomat_add_test_rows(target [LABELS labels...] [TIMEOUT s] [ENVIRONMENT vars...]
#                         [LAUNCHER command...] [FIXTURES function=fixture...]): one CTest test for each test function of a Qt
# Test executable, and one for each row of a function with a data table, so that `ctest -j`
# runs them side by side and a slow walk shows under its own name. The rows are read from the
# built executable (`-datatags`) each time ctest starts: a row added to a table is a test at
# once, without configuring again. Each test is named target/function or target/function/row.
# FUNCTIONS_ONLY: one test per function, its whole table in one process (for tables of many
# short rows, where starting a process per row would cost more than it saves).
# FIXTURES: the tests of that function need that CTest fixture (FIXTURES_REQUIRED), say a
# setup test that makes once what each of them would otherwise make again.
set(QUILLOMAT_TEST_ROWS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestRowsDiscover.cmake)
function(quillomat_add_test_rows target)
  cmake_parse_arguments(ARG "FUNCTIONS_ONLY" "TIMEOUT" "LABELS;ENVIRONMENT;LAUNCHER;FIXTURES" ${ARGN})
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_rows.cmake)
  file(GENERATE OUTPUT ${file} CONTENT "\
set(rows_cmake [==[${CMAKE_COMMAND}]==])
set(rows_target [==[${target}]==])
set(rows_executable [==[$<TARGET_FILE:${target}>]==])
set(rows_launcher [==[${ARG_LAUNCHER}]==])
set(rows_functions_only ${ARG_FUNCTIONS_ONLY})
set(rows_labels [==[${ARG_LABELS}]==])
set(rows_timeout [==[${ARG_TIMEOUT}]==])
set(rows_environment [==[${ARG_ENVIRONMENT}]==])
set(rows_fixtures [==[${ARG_FIXTURES}]==])
include([==[${QUILLOMAT_TEST_ROWS_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
