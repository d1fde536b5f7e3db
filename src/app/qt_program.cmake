# The Linux program `zuno` on the Qt backend, and its desktop integration.
find_package(Qt6 REQUIRED COMPONENTS Core)

# The About picture is drawn for this version at build time; the other
# assets are the committed files.
zuno_about_picture(ZUNO_ABOUT_PICTURE)
configure_file(zuno_assets.qrc.in ${CMAKE_CURRENT_BINARY_DIR}/zuno_assets.qrc @ONLY)
qt_add_resources(ZUNO_QT_ASSETS ${CMAKE_CURRENT_BINARY_DIR}/zuno_assets.qrc)
add_library(zuno_app_assets STATIC qt_assets.cpp ${ZUNO_QT_ASSETS})
target_include_directories(zuno_app_assets PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(zuno_app_assets PUBLIC zuno_vcl Qt6::Core)

add_executable(zuno qt_main.cpp program_info.cpp)
target_compile_definitions(zuno PRIVATE ZUNO_VERSION="${PROJECT_VERSION}")
target_link_libraries(zuno PRIVATE zuno_ui zuno_vcl_qt zuno_app_assets)

# The desktop integration: entry, icons, the .kry file type, the software
# centre's metadata and the manual page.
include(GNUInstallDirs)
install(TARGETS zuno)
install(FILES ${PROJECT_SOURCE_DIR}/assets/zuno.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
foreach(size 16 32 48 64 128 256)
  set(icon ${PROJECT_SOURCE_DIR}/assets/zuno-${size}.png)
  if(size EQUAL 32)
    set(icon ${PROJECT_SOURCE_DIR}/assets/zuno.png)
  endif()
  install(FILES ${icon} RENAME zuno.png
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/zuno.svg
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zuno-mime.xml RENAME zuno.xml
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/cz.zuno.zuno.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
include(${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake)
zuno_man_page(zuno 1)
