# The releases of NEWS.md, the one place they are written, as the AppStream
# metadata and the Debian changelog want them.
#
# velbrina_release_notes(NEWS_FILE CHANGELOG_FILE) reads NEWS_FILE, whose
# releases are headed "## VERSION (YYYY-MM-DD)", newest first, each followed
# by items "- text", continued on lines indented by two blanks. It sets in the
# caller's scope
#   VELBRINA_RELEASE_DATE  the newest release's date,
#   VELBRINA_RELEASES      the <release> elements of every release, with its
#                          items as the description's list,
# and writes CHANGELOG_FILE, a Debian changelog of the same releases signed by
# VELBRINA_PACKAGER. The newest release must be PROJECT_VERSION: the version
# is written once, in project(), and NEWS.md follows it.
function(velbrina_release_notes news_file changelog_file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${news_file})
  file(READ ${news_file} text)
  # A semicolon in the text would split CMake's list of lines.
  string(ASCII 31 semicolon)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "`" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")

  set(xml "")
  set(changelog "")
  set(version "")
  set(newest_version "")
  set(newest_date "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^## ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
      _velbrina_end_release()
      set(version ${CMAKE_MATCH_1})
      set(date ${CMAKE_MATCH_2})
      if(newest_version STREQUAL "")
        set(newest_version ${version})
        set(newest_date ${date})
      endif()
      set(items "")
      set(entry_lines "")
      set(item "")
    elseif(version STREQUAL "" OR line STREQUAL "")
      # The file's title and its notes come before the first release.
    elseif(line MATCHES "^- (.+)$")
      _velbrina_end_item()
      set(item "${CMAKE_MATCH_1}")
      string(APPEND entry_lines "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  ([^ ].*)$" AND NOT item STREQUAL "")
      string(APPEND item " ${CMAKE_MATCH_1}")
      string(APPEND entry_lines "    ${CMAKE_MATCH_1}\n")
    else()
      message(FATAL_ERROR "${news_file}:${number}: neither a release heading nor an item: ${line}")
    endif()
  endforeach()
  _velbrina_end_release()

  if(NOT newest_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${news_file}'s newest release is '${newest_version}', "
      "project() names ${PROJECT_VERSION}")
  endif()
  string(REPLACE "${semicolon}" ";" xml "${xml}")
  string(REPLACE "${semicolon}" ";" changelog "${changelog}")
  set(VELBRINA_RELEASE_DATE ${newest_date} PARENT_SCOPE)
  set(VELBRINA_RELEASES "${xml}" PARENT_SCOPE)
  file(WRITE ${changelog_file} "${changelog}")
endfunction()

# The pieces of velbrina_release_notes, run in its scope.
macro(_velbrina_end_item)
  if(NOT item STREQUAL "")
    string(REPLACE "&" "&amp;" item "${item}")
    string(REPLACE "<" "&lt;" item "${item}")
    string(REPLACE ">" "&gt;" item "${item}")
    string(APPEND items "          <li>${item}</li>\n")
    set(item "")
  endif()
endmacro()

macro(_velbrina_end_release)
  if(NOT version STREQUAL "")
    _velbrina_end_item()
    if(items STREQUAL "")
      message(FATAL_ERROR "${news_file}: release ${version} lists nothing")
    endif()
    string(APPEND xml "    <release version=\"${version}\" date=\"${date}\">\n"
      "      <description>\n        <ul>\n${items}        </ul>\n      </description>\n"
      "    </release>\n")
    # A Debian changelog dates its entries as RFC 5322 does, weekday first.
    execute_process(COMMAND date -u -R -d "${date}" OUTPUT_VARIABLE stamp
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND changelog "velbrina (${version}) unstable; urgency=medium\n\n"
      "${entry_lines}\n -- ${VELBRINA_PACKAGER}  ${stamp}\n\n")
  endif()
endmacro()
