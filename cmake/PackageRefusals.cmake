# Run by CPack before it writes the archive (CPACK_PRE_BUILD_SCRIPTS): a release that trusts no
# valid key can never take another update, so a kiosk that installs it is stuck with it until
# someone drives there. Such a package is made only when asked for by name.
if(CPACK_QUILLOMAT_WITHOUT_UPDATES)
  return()
endif()
# An archive left by an earlier run must not pass for this build.
file(GLOB _stale "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.*")
macro(refuse)
  if(_stale)
    file(REMOVE ${_stale})
  endif()
  message(FATAL_ERROR ${ARGN})
endmacro()
set(_keys "${CPACK_QUILLOMAT_UPDATE_PUBLIC_KEYS}")
string(REPLACE ";" " " _keys "${_keys}")
string(REGEX MATCHALL "[^ \t\r\n]+" _keys "${_keys}")
if(NOT _keys)
  refuse("This build trusts no update key (QUILLOMAT_UPDATE_PUBLIC_KEYS is empty), so a kiosk "
    "running it could never update again. Build with the key, or package it anyway with "
    "`make package WITHOUT_UPDATES=1` (-DQUILLOMAT_PACKAGE_WITHOUT_UPDATES=ON).")
endif()
foreach(_key ${_keys})
  # The second line of a minisign .pub file: base64 of "Ed", an 8-byte key id and a 32-byte key.
  string(LENGTH "${_key}" _length)
  if(NOT _key MATCHES "^RW[A-Za-z0-9+/]+$" OR NOT _length EQUAL 56)
    refuse("QUILLOMAT_UPDATE_PUBLIC_KEYS holds '${_key}', which is not a minisign public key "
      "(the 56 characters starting with RW in a .pub file); the build would turn self-update off.")
  endif()
endforeach()
