# The desktop services of the Linux backend: tray, alerts, system events, power and thermal state,
# single-instance coordination over the session bus and the autostart login item.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMO_GTK_SERVICES_DEPS REQUIRED IMPORTED_TARGET
  gtk+-3.0 gio-2.0 ayatana-appindicator3-0.1 dbusmenu-glib-0.4 x11 xscrnsaver xext)

add_library(velmo_gtk_services STATIC
  ${CMAKE_CURRENT_LIST_DIR}/gtk_alert_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/power_conditions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/power_source_monitor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_bus_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_bus_notifications.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_bus_presence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_bus_process_handle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_bus_running_applications.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_bus_user_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_events_bus_proxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_events_screen_monitor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_events_session_monitor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_events_sleep_monitor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_events_system_bus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thermal_zones.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tray_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tray_status_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tray_status_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xdg_autostart_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xdg_autostart_login_items.cpp
)
target_link_libraries(velmo_gtk_services PUBLIC velmo_platform PkgConfig::VELMO_GTK_SERVICES_DEPS)
velmo_warnings(velmo_gtk_services)
