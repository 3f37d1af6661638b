# velbrina_install_naming_program(SOURCE DESTINATION NAME) installs SOURCE as
# DESTINATION/NAME with @VELBRINA_PROGRAM@ in it replaced by the path of
# velbrina in the prefix installed to. That path is known only when installing:
# a package may be made for another prefix than the build was configured for.
# The file is written straight into its place, never through the build folder,
# where two installs at once would write over each other's.
function(velbrina_install_naming_program source destination name)
  install(CODE "
    set(velbrina_program \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/velbrina\")
    set(velbrina_target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${name}\")
    file(READ \"${CMAKE_CURRENT_SOURCE_DIR}/${source}\" velbrina_text)
    string(REPLACE \"@VELBRINA_PROGRAM@\" \"\${velbrina_program}\" velbrina_text \"\${velbrina_text}\")
    message(STATUS \"Installing: \${velbrina_target}\")
    file(WRITE \"\${velbrina_target}\" \"\${velbrina_text}\")
    file(CHMOD \"\${velbrina_target}\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${velbrina_target}\")")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source})
endfunction()
