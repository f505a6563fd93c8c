# cmake -DBUILD=folder -DCACHE=folder -P pack_this_build.cmake
#
# Packs the build in BUILD as `make package` does (CPack, without update keys, as a test build
# names none) and leaves the unpacked tree in CACHE/<key>/tree, where <key> names the packed
# files as they are now; CACHE/latest holds the key. The self-update tests install this tree
# through the launcher: packed once per build rather than once per test, and packed again only
# once one of the files changed.
#
# Several runs may share CACHE (two ctest runs of one build folder): each packs into a folder
# of its own, and a finished tree and the key naming it appear by rename only.
foreach(variable BUILD CACHE)
  if(NOT ${variable})
    message(FATAL_ERROR "pack_this_build.cmake: ${variable} is not set")
  endif()
endforeach()

file(READ ${BUILD}/VERSION version)
string(STRIP "${version}" version)
# What CPack installs: the programs, the serial library and the two text files.
file(GLOB packed LIST_DIRECTORIES false
  ${BUILD}/bin/quillomat ${BUILD}/bin/quillomat-launch ${BUILD}/bin/flserial.framework/*
  ${BUILD}/VERSION ${BUILD}/UPDATES)
set(fingerprint "${version}")
foreach(file IN LISTS packed)
  file(TIMESTAMP ${file} stamp "%s" UTC)
  file(SIZE ${file} size)
  string(APPEND fingerprint ";${file}:${stamp}:${size}")
endforeach()
string(MD5 key "${fingerprint}")

file(MAKE_DIRECTORY ${CACHE})
if(NOT EXISTS ${CACHE}/${key}/tree/VERSION)
  string(RANDOM LENGTH 10 own)
  set(work ${CACHE}/packing-${own})
  file(REMOVE_RECURSE ${work})
  execute_process(COMMAND cpack --config ${BUILD}/CPackConfig.cmake -B ${work}/out
                          -D CPACK_QUILLOMAT_WITHOUT_UPDATES=ON
    RESULT_VARIABLE packed_ok OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(archive ${work}/out/quillomat-${version}.tar.gz)
  if(NOT packed_ok EQUAL 0 OR NOT EXISTS ${archive})
    file(REMOVE_RECURSE ${work})
    message(FATAL_ERROR "cpack did not pack ${archive}:\n${output}")
  endif()
  file(MAKE_DIRECTORY ${work}/entry/tree)
  # tar keeps the modes the launcher checks (the programs are executable).
  execute_process(COMMAND tar -xzf ${archive} -C ${work}/entry/tree RESULT_VARIABLE unpacked)
  if(NOT unpacked EQUAL 0)
    file(REMOVE_RECURSE ${work})
    message(FATAL_ERROR "cannot unpack ${archive}")
  endif()
  file(RENAME ${work}/entry ${CACHE}/${key} RESULT renamed)
  # Another run got there first with the same files: its tree serves as well.
  file(REMOVE_RECURSE ${work})
endif()
if(NOT EXISTS ${CACHE}/${key}/tree/VERSION)
  message(FATAL_ERROR "no packed tree in ${CACHE}/${key}")
endif()

string(RANDOM LENGTH 10 own)
file(WRITE ${CACHE}/latest-${own} "${key}\n")
file(RENAME ${CACHE}/latest-${own} ${CACHE}/latest)
# Trees of files that changed since: a build folder keeps one.
file(GLOB entries LIST_DIRECTORIES true ${CACHE}/*)
foreach(entry IN LISTS entries)
  get_filename_component(name ${entry} NAME)
  if(IS_DIRECTORY ${entry} AND name MATCHES "^[0-9a-f]+$" AND NOT name STREQUAL key)
    file(REMOVE_RECURSE ${entry})
  endif()
endforeach()
message(STATUS "The packed build ${version} is in ${CACHE}/${key}/tree")
