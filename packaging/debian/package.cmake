# The Debian package: `cpack -G DEB` in a tree configured with the package's prefix (scripts/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VELMO_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Velmo developers")
set(CPACK_PACKAGE_CONTACT "The Velmo developers <hello@velmo.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "live desktop wallpaper with a calm 3D scene")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_LIST_DIR}/description)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://velmo.app)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The launcher's actions call the running copy through gdbus.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libglib2.0-bin")
# A tray host shows the menu; without one the launcher's actions still reach every command.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-shell-extension-appindicator")

include(CPack)
