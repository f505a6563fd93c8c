# A backend or update address in plain http:// is refused unless it stays on this computer:
# on any other network a man in the middle reads the access code and the bearer token, answers
# "paid" for an order nobody paid, and serves whatever build description it likes.
# QUILLOMAT_ALLOW_PLAIN_HTTP=ON accepts it all the same (a closed test network).
#
# Also runs on its own, as tests/package/plain_http.cmake runs it:
#   cmake -DQUILLOMAT_BACKEND_URL=... -DQUILLOMAT_UPDATE_URL=... [-DQUILLOMAT_ALLOW_PLAIN_HTTP=ON] -P PlainHttp.cmake

# Sets `out` to TRUE when `url` is plain http:// to a host other than the loopback.
function(quillomat_plain_http_elsewhere url out)
  set(${out} FALSE PARENT_SCOPE)
  string(TOLOWER "${url}" _url)
  if(NOT _url MATCHES "^http://")
    return()
  endif()
  # The host: after the scheme and any user information, before a port, path, query or fragment.
  string(REGEX REPLACE "^http://([^/?#@]*@)?" "" _rest "${_url}")
  if(_rest MATCHES "^\\[([^]]*)\\]")
    set(_host "${CMAKE_MATCH_1}")
  else()
    string(REGEX REPLACE "[:/?#].*$" "" _host "${_rest}")
  endif()
  if(_host STREQUAL "localhost" OR _host STREQUAL "::1"
     OR _host MATCHES "^127\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
    return()
  endif()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  option(QUILLOMAT_ALLOW_PLAIN_HTTP "Accept a plain http:// backend or update address that is not on the loopback" OFF)
endif()
if(NOT QUILLOMAT_ALLOW_PLAIN_HTTP)
  foreach(_setting QUILLOMAT_BACKEND_URL QUILLOMAT_UPDATE_URL)
    quillomat_plain_http_elsewhere("${${_setting}}" _elsewhere)
    if(_elsewhere)
      message(FATAL_ERROR "${_setting} is '${${_setting}}': plain http:// is accepted on the loopback only. "
                          "Use https:// (or set QUILLOMAT_ALLOW_PLAIN_HTTP=ON on a network nobody else can reach).")
    endif()
  endforeach()
endif()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME plain_http_refusal
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DWORK=${CMAKE_BINARY_DIR}/tests/package/plain_http
            -DGENERATOR=${CMAKE_GENERATOR} -P ${CMAKE_SOURCE_DIR}/tests/package/plain_http.cmake)
  set_tests_properties(plain_http_refusal PROPERTIES LABELS integration TIMEOUT 120)
endif()
