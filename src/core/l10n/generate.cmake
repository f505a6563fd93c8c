# The deprecated-subtag table is generated from the registry file at build time, so updating
# the registry is a data change only.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(L10N_SUBTAG_REGISTRY ${CMAKE_SOURCE_DIR}/tools/l10n/deprecated-subtags.json)
set(L10N_SUBTAG_GENERATOR ${CMAKE_SOURCE_DIR}/tools/l10n/gen_deprecated_subtags.py)
set(L10N_SUBTAG_TABLE ${CMAKE_CURRENT_BINARY_DIR}/l10n/DeprecatedSubtagTable.inc)
add_custom_command(
  OUTPUT ${L10N_SUBTAG_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/l10n
  COMMAND Python3::Interpreter ${L10N_SUBTAG_GENERATOR} ${L10N_SUBTAG_REGISTRY} ${L10N_SUBTAG_TABLE}
  DEPENDS ${L10N_SUBTAG_GENERATOR} ${L10N_SUBTAG_REGISTRY}
  COMMENT "Generating the deprecated-subtag table"
  VERBATIM)
target_sources(quillomat_core PRIVATE ${L10N_SUBTAG_TABLE})
