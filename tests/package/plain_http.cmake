# cmake -DSOURCE=... -DWORK=... -DGENERATOR=... -P plain_http.cmake
# A backend or update address in plain http:// off the loopback is refused at configure time
# unless QUILLOMAT_ALLOW_PLAIN_HTTP says so; https:// and the loopback always pass.

function(check backend update allow expected)
  execute_process(COMMAND ${CMAKE_COMMAND} "-DQUILLOMAT_BACKEND_URL=${backend}" "-DQUILLOMAT_UPDATE_URL=${update}"
                          -DQUILLOMAT_ALLOW_PLAIN_HTTP=${allow} -P ${SOURCE}/cmake/PlainHttp.cmake
                  RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(expected STREQUAL "refused" AND _status EQUAL 0)
    message(FATAL_ERROR "backend '${backend}', update '${update}', allowed ${allow}: accepted")
  elseif(expected STREQUAL "accepted" AND NOT _status EQUAL 0)
    message(FATAL_ERROR "backend '${backend}', update '${update}', allowed ${allow}: refused\n${_out}")
  endif()
endfunction()

set(_update "https://updates.example.net/quillomat.json")
set(_backend "https://api.example.net")
# The loopback in every spelling, and https anywhere.
foreach(_loopback "http://127.0.0.1:8081" "http://localhost" "HTTP://LOCALHOST:80/api" "http://[::1]:8081/"
                  "http://127.3.2.1" "http://user:pw@127.0.0.1:8081" "https://api.example.net")
  check("${_loopback}" "${_update}" OFF accepted)
  check("${_backend}" "${_loopback}/quillomat.json" OFF accepted)
endforeach()
# Anywhere else, plain http is refused, also when it only looks like the loopback.
foreach(_elsewhere "http://api.example.net" "http://192.168.1.20:8081" "http://localhost.example.net"
                   "http://127.0.0.1.example.net" "http://127.0.0.1@api.example.net" "http://[::2]:8081")
  check("${_elsewhere}" "${_update}" OFF refused)
  check("${_backend}" "${_elsewhere}/quillomat.json" OFF refused)
  check("${_elsewhere}" "${_elsewhere}/quillomat.json" ON accepted)
endforeach()

# The configure of the console itself refuses it too, before anything is looked for.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR} -DQUILLOMAT_CORE_ONLY=ON
                        -DQUILLOMAT_BACKEND_URL=http://api.example.net
                RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(_status EQUAL 0 OR NOT _out MATCHES "QUILLOMAT_BACKEND_URL is 'http://api.example.net'")
  message(FATAL_ERROR "the configure accepted a plain http backend elsewhere:\n${_out}")
endif()
file(REMOVE_RECURSE ${WORK})
