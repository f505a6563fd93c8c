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

# The translators' catalogues: translations/quillomat_<locale>.ts (Qt Linguist files, the catalogue
# key as the message id), compiled by lrelease and built into the program. OFF leaves every screen
# in the built-in English, whatever the language chosen.
option(QUILLOMAT_TRANSLATIONS "Build the Spanish, French and Arabic catalogues into the console" ON)
if(QUILLOMAT_TRANSLATIONS)
  find_program(QUILLOMAT_LRELEASE NAMES lrelease lrelease-qt6
    HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS} /usr/lib/qt6/bin)
  if(NOT QUILLOMAT_LRELEASE)
    message(FATAL_ERROR "lrelease not found (Debian: qt6-l10n-tools); or configure with -DQUILLOMAT_TRANSLATIONS=OFF")
  endif()
  set(L10N_CATALOGUES es fr ar)
  set(L10N_COMPILED)
  foreach(locale ${L10N_CATALOGUES})
    set(source ${CMAKE_SOURCE_DIR}/translations/quillomat_${locale}.ts)
    set(compiled ${CMAKE_CURRENT_BINARY_DIR}/l10n/quillomat_${locale}.qm)
    add_custom_command(
      OUTPUT ${compiled}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/l10n
      COMMAND ${QUILLOMAT_LRELEASE} -idbased -silent ${source} -qm ${compiled}
      DEPENDS ${source}
      COMMENT "Compiling the ${locale} catalogue"
      VERBATIM)
    list(APPEND L10N_COMPILED ${compiled})
  endforeach()
  qt_add_resources(quillomat_core "quillomat_catalogues" PREFIX "/l10n" BASE ${CMAKE_CURRENT_BINARY_DIR}/l10n
    FILES ${L10N_COMPILED})
  # Read by one file only: the locales it offers, in this list's order.
  list(JOIN L10N_CATALOGUES "," L10N_LOCALES)
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/l10n/TranslatedCatalogues.cpp PROPERTIES
    COMPILE_DEFINITIONS QUILLOMAT_TRANSLATIONS="${L10N_LOCALES}")
endif()
