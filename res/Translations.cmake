# The program's texts in other languages. Japanese is the source language, and
# each .ts file in res/ gives one translation; velbrina-draw needs them too, so
# they are built whether or not the window program is. lrelease builds the
# catalogues into the build tree's share/velbrina/translations, which lies
# beside the programs' folders as the installed one does, so that a program
# finds its catalogue the same way from either place.
# `cmake --build build --target update_translations` adds new texts to the .ts
# files, for a translator to fill in.
# A build of velbrina-draw alone may go without Qt, and then without its tools:
# it shows the source texts in every language.
if(VELBRINA_GUI)
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
else()
  find_package(Qt6 QUIET COMPONENTS LinguistTools)
endif()
if(NOT Qt6LinguistTools_FOUND AND BUILD_TESTING)
  message(FATAL_ERROR "The tests check the texts in English, which Qt's translation tools "
    "build (Debian qt6-tools-dev and qt6-l10n-tools): install them, or configure with "
    "-DBUILD_TESTING=OFF")
endif()
set(VELBRINA_TRANSLATIONS_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/velbrina/translations)
file(RELATIVE_PATH VELBRINA_TRANSLATIONS_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/velbrina/translations)
cmake_path(SET VELBRINA_TRANSLATIONS_BUILD_DIR NORMALIZE
  "${CMAKE_BINARY_DIR}/app/${VELBRINA_TRANSLATIONS_FROM_BIN}")
target_compile_definitions(velbrina_platform PRIVATE
  VELBRINA_TRANSLATIONS_FROM_BIN="${VELBRINA_TRANSLATIONS_FROM_BIN}")

# The programs depend on it, so that building one alone builds the catalogues
# it reads.
add_custom_target(velbrina_translations ALL)
if(NOT Qt6LinguistTools_FOUND)
  message(WARNING "Qt's translation tools (Debian qt6-tools-dev and qt6-l10n-tools) are not "
    "installed: velbrina-draw is built with its Japanese source texts only, in every language")
  return()
endif()

set(VELBRINA_TS_FILES ${CMAKE_SOURCE_DIR}/res/velbrina_en.ts)
set_source_files_properties(${VELBRINA_TS_FILES} PROPERTIES
  OUTPUT_LOCATION ${VELBRINA_TRANSLATIONS_BUILD_DIR})
file(GLOB_RECURSE VELBRINA_TEXT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/actions/*.cpp ${CMAKE_SOURCE_DIR}/actions/*.h
  ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/*.h
  ${CMAKE_SOURCE_DIR}/cli/*.cpp ${CMAKE_SOURCE_DIR}/cli/*.h
  ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h
  ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.h
  ${CMAKE_SOURCE_DIR}/res/*.cpp ${CMAKE_SOURCE_DIR}/res/*.h
  ${CMAKE_SOURCE_DIR}/ui/*.cpp ${CMAKE_SOURCE_DIR}/ui/*.h)
set(VELBRINA_LUPDATE_OPTIONS -tr-function-alias QT_TRANSLATE_NOOP+=TRANSLATABLE
  -source-language ja -locations none -no-obsolete)
qt6_add_translations(velbrina_translations
  TS_FILES ${VELBRINA_TS_FILES}
  SOURCES ${VELBRINA_TEXT_SOURCES}
  INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}
  LUPDATE_OPTIONS ${VELBRINA_LUPDATE_OPTIONS}
  QM_FILES_OUTPUT_VARIABLE VELBRINA_QM_FILES)
install(FILES ${VELBRINA_QM_FILES} DESTINATION ${VELBRINA_TRANSLATIONS_INSTALL_DIR})
