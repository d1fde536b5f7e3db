# The Windows program zuno.exe on the Win32 backend.
enable_language(RC)

# The icon, pictures, version and manifest, with the names they go by:
# linked into every program that shows the windows (an object library, as
# resources are never looked up by symbol and a static library would drop
# them). The version comes from project(); Windows wants four numbers.
include(${PROJECT_SOURCE_DIR}/cmake/WindowsVersion.cmake)
zuno_windows_version(ZUNO_RC_VERSION ZUNO_VERSION_QUAD)
zuno_about_picture(ZUNO_ABOUT_PICTURE ZUNO_ABOUT_PICTURE_2X)
set(ZUNO_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/zuno.manifest)
configure_file(zuno.manifest.in ${ZUNO_MANIFEST} @ONLY)
configure_file(zuno.rc.in ${CMAKE_CURRENT_BINARY_DIR}/zuno.rc @ONLY)

# The pictures are listed as sources so that every generator draws them first.
add_library(zuno_win32_resources OBJECT
  ${CMAKE_CURRENT_BINARY_DIR}/zuno.rc ${ZUNO_ABOUT_PICTURE} ${ZUNO_ABOUT_PICTURE_2X}
  win32_assets.cpp)
target_include_directories(zuno_win32_resources PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(zuno_win32_resources PUBLIC zuno_vcl)
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/zuno.rc APPEND PROPERTY OBJECT_DEPENDS
  ${ZUNO_MANIFEST} ${CMAKE_CURRENT_SOURCE_DIR}/resource.h ${ZUNO_ABOUT_PICTURE}
  ${ZUNO_ABOUT_PICTURE_2X} ${PROJECT_SOURCE_DIR}/assets/zuno.ico
  ${PROJECT_SOURCE_DIR}/assets/emblem.bmp ${PROJECT_SOURCE_DIR}/assets/emblem-2x.bmp)

add_executable(zuno WIN32 win32_main.cpp win32_running.cpp program_info.cpp)
target_compile_definitions(zuno PRIVATE ZUNO_VERSION="${PROJECT_VERSION}")
target_link_libraries(zuno PRIVATE zuno_ui zuno_vcl_win32 zuno_win32_resources zuno_codec)
install(TARGETS zuno RUNTIME DESTINATION .) # at the zip's top, beside zuno-cli.exe
