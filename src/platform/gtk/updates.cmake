# The Linux update framework behind the updater ports: libsoup fetcher, OpenSSL verifier, the
# cache folder and the installer hand-over. Needs the velmo_updates target.
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
pkg_check_modules(VELMO_UPDATES_DEPS REQUIRED IMPORTED_TARGET GLOBAL libsoup-3.0 gio-2.0)

add_library(velmo_gtk_updates STATIC
  ${CMAKE_CURRENT_LIST_DIR}/update_cache_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_package_opener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_package_verifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_soup_fetcher.cpp
)
target_link_libraries(velmo_gtk_updates PUBLIC velmo_updates velmo_platform
                      PRIVATE PkgConfig::VELMO_UPDATES_DEPS OpenSSL::Crypto)
velmo_warnings(velmo_gtk_updates)
