# The build's version and the self-update's address and keys go into one generated file.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/update/BuildSettings.cpp.in
  ${CMAKE_CURRENT_BINARY_DIR}/update/BuildSettings.cpp @ONLY)
target_sources(quillomat_core PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/update/BuildSettings.cpp)
