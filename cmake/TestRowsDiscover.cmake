# Run by ctest (through TEST_INCLUDE_FILES, see TestRows.cmake): lists the functions and rows of
# one Qt Test executable and adds a test for each. The variables rows_* are set by the caller.
execute_process(COMMAND ${rows_cmake} -E env QT_QPA_PLATFORM=offscreen ${rows_executable} -datatags
  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed TIMEOUT 60)
if(NOT listed EQUAL 0 OR listing STREQUAL "")
  # Not built, or it cannot list itself: one test that says so, and fails.
  string(REPLACE ";" "," listing_errors "${listing_errors}")
  add_test("${rows_target}" ${rows_cmake} -E echo
    "${rows_target} could not list its tests (${listed}): ${listing_errors}")
  set_tests_properties("${rows_target}" PROPERTIES FAIL_REGULAR_EXPRESSION "could not list" LABELS "${rows_labels}")
  return()
endif()
set(rows_seen)
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # "Class function" or "Class function row tag with spaces"
  if(NOT line MATCHES "^[^ ]+ ([A-Za-z0-9_]+)( (.*))?$")
    continue()
  endif()
  set(function "${CMAKE_MATCH_1}")
  set(row "${CMAKE_MATCH_3}")
  if(rows_functions_only)
    list(FIND rows_seen "${function}" seen) # ctest has no IN_LIST
    if(NOT seen EQUAL -1)
      continue()
    endif()
    list(APPEND rows_seen "${function}")
    set(row "")
  endif()
  if(row STREQUAL "")
    set(name "${rows_target}/${function}")
    set(selector "${function}")
  else()
    set(name "${rows_target}/${function}/${row}")
    set(selector "${function}:${row}")
  endif()
  add_test("${name}" ${rows_launcher} "${rows_executable}" "${selector}")
  set_tests_properties("${name}" PROPERTIES LABELS "${rows_labels}" TIMEOUT "${rows_timeout}"
    ENVIRONMENT "${rows_environment}")
endforeach()
