# make package: a Debian package of what cmake --install installs, under /usr, named
# quillmere_<version>_<architecture>.deb, its library dependencies found by dpkg-shlibdeps.
if(NOT QUILLMERE_GUI)
    return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${QUILLMERE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fit item pictures onto a paperdoll body")
# The extended description; CPack indents it under the summary and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillmere helps artists who draw item pictures for a game's paperdoll. It
shows an item picture over one of four built-in bodies in a 260 x 237 frame,
the size of the game's paperdoll art, lets you move it pixel by pixel and
inspect the result through a magnifier, and exports the fitted item on black
as a 32-bit bitmap, ready for the game.

It reads bitmaps of every standard kind, PNG pictures, icons, metafiles and
TIFF pictures, and comes with example items to try.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland plugin, which no library dependency brings: on a Wayland desktop without it the
# window would open through XWayland, or not at all where there is no X server.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland")
# Tahoma's metrics, which the window's layout was measured with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine")
include(CPack)
