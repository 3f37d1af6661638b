# A Debian package of what the install rules install: cpack -G DEB in the build
# folder. Configure with -DCMAKE_INSTALL_PREFIX=/usr for a package of the
# system's own layout.
set(CPACK_PACKAGE_NAME velbrina)
set(CPACK_PACKAGE_VENDOR Velbrina)
set(CPACK_PACKAGE_CONTACT ${VELBRINA_PACKAGER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw a file at random from a folder")
set(CPACK_PACKAGE_DESCRIPTION
  "Velbrina draws a file at random, like a lot, from a folder you name: music
to play, a picture to look at, a document to read next. It walks the folder
(and, if you like, every folder below it), keeps the files whose names match
a wildcard list, and picks one. The window can then open the file, show its
folder or put it on the clipboard; velbrina-draw makes the same draw for
scripts.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# The program looks for its per-user settings only where it was built to be
# installed, so the package installs it exactly there.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
if(VELBRINA_GUI)
  # The actions open files through xdg-open; the window's Japanese texts need a
  # Japanese face; Qt's own texts (message box buttons, the folder chooser)
  # speak the user's language from Qt's catalogues; on a Wayland desktop Qt
  # talks Wayland only with its Wayland plugin (else it falls back to X11
  # through Xwayland, where there is one).
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, fonts-ipafont-gothic, qt6-translations-l10n, qt6-wayland")
  # Nautilus reads the package's menu entries only through nautilus-python.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS python3-nautilus)
endif()
include(CPack)
