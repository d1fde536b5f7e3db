# The core stays blind to window systems: crypto, engine and the layer's
# model include neither Qt nor <windows.h>. The one OS file seam for
# Windows is the exception; it needs the Win32 file API, not its windows.
file(GLOB_RECURSE _zuno_core_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/src/crypto/*
  ${CMAKE_CURRENT_SOURCE_DIR}/src/engine/*
  ${CMAKE_CURRENT_SOURCE_DIR}/src/vcl/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/src/vcl/*.cpp)
list(FILTER _zuno_core_sources EXCLUDE REGEX "/src/vcl/(qt|win32)/")
list(FILTER _zuno_core_sources EXCLUDE REGEX "/src/engine/os_file_win32\\.cpp$")
foreach(_f IN LISTS _zuno_core_sources)
  file(STRINGS ${_f} _bad REGEX "#[ \t]*include[ \t]*[<\"](Q[A-Za-z]+|qt[a-z]*/.*|windows\\.h|winuser\\.h|commdlg\\.h)[>\"]")
  if(_bad)
    message(FATAL_ERROR "${_f} includes a window-system header: ${_bad}")
  endif()
endforeach()
