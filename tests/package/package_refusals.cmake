# cmake -DSOURCE=... -DWORK=... -DGENERATOR=... -P package_refusals.cmake
# A package of a build that trusts no valid update key is refused (and an older archive of the
# same name removed), unless asked for; a build with a key is packaged.
set(_key "RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3")
set(_archive "${WORK}/package/quillomat-1.2.0+3.tar.gz")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  set(status ${_status} PARENT_SCOPE)
  set(output "${_out}" PARENT_SCOPE)
endfunction()

# Configures with these settings, packages, and checks the outcome.
function(package keys without expected)
  string(REPLACE ";" "\\;" _keys "${keys}") # one argument, as the shell passes it
  run(${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=MinSizeRel
      -DQUILLOMAT_CORE_ONLY=ON -DQUILLOMAT_VERSION=1.2.0+3 "-DQUILLOMAT_UPDATE_PUBLIC_KEYS=${_keys}"
      -DQUILLOMAT_PACKAGE_WITHOUT_UPDATES=${without})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configure failed:\n${output}")
  endif()
  run(${CMAKE_COMMAND} --build ${WORK} --target quillomat-launch flserial)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "build failed:\n${output}")
  endif()
  run(cpack --config ${WORK}/CPackConfig.cmake)
  if(expected STREQUAL "made")
    if(NOT status EQUAL 0 OR NOT EXISTS ${_archive})
      message(FATAL_ERROR "keys '${keys}', without updates ${without}: no package\n${output}")
    endif()
  else()
    string(REPLACE "\n  " " " _flat "${output}")
    if(status EQUAL 0 OR NOT _flat MATCHES "${expected}" OR EXISTS ${_archive})
      message(FATAL_ERROR "keys '${keys}', without updates ${without}: not refused with '${expected}'\n${output}")
    endif()
  endif()
  message(STATUS "keys '${keys}', without updates ${without}: ${expected}")
endfunction()

file(REMOVE_RECURSE ${WORK})
package("" OFF "trusts no update key")
package("" ON made)
package(" ; " OFF "trusts no update key")
package("RWQ-not-a-key" OFF "is not a minisign public key")
package("${_key}" OFF made)
package("${_key};RWQ" OFF "is not a minisign public key")
