# The program's texts in other languages. Japanese is the source language, and
# each .ts file in res/ gives one translation; velbrina-draw needs them too, so
# they are built whether or not the window program is. lrelease builds the
# catalogues into the build tree's share/velbrina/translations, which lies
# beside the programs' folders as the installed one does, so that a program
# finds its catalogue the same way from either place.
# `cmake --build build --target update_translations` adds new texts to the .ts
# files, for a translator to fill in.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
set(VELBRINA_TRANSLATIONS_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/velbrina/translations)
file(RELATIVE_PATH VELBRINA_TRANSLATIONS_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/velbrina/translations)
cmake_path(SET VELBRINA_TRANSLATIONS_BUILD_DIR NORMALIZE
  "${CMAKE_BINARY_DIR}/app/${VELBRINA_TRANSLATIONS_FROM_BIN}")
target_compile_definitions(velbrina_platform PRIVATE
  VELBRINA_TRANSLATIONS_FROM_BIN="${VELBRINA_TRANSLATIONS_FROM_BIN}")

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
add_custom_target(velbrina_translations ALL)
qt6_add_translations(velbrina_translations
  TS_FILES ${VELBRINA_TS_FILES}
  SOURCES ${VELBRINA_TEXT_SOURCES}
  INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}
  LUPDATE_OPTIONS ${VELBRINA_LUPDATE_OPTIONS}
  QM_FILES_OUTPUT_VARIABLE VELBRINA_QM_FILES)
install(FILES ${VELBRINA_QM_FILES} DESTINATION ${VELBRINA_TRANSLATIONS_INSTALL_DIR})
