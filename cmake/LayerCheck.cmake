# The core stays blind to window systems: crypto, engine and the layer's
# model include neither Qt nor <windows.h>. The one OS file seam for
# Windows and the wipe are the exceptions; they need the Win32 file API and
# SecureZeroMemory, not its windows.
file(GLOB_RECURSE _zuno_core_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/src/codec/*
  ${CMAKE_CURRENT_SOURCE_DIR}/src/crypto/*
  ${CMAKE_CURRENT_SOURCE_DIR}/src/engine/*
  ${CMAKE_CURRENT_SOURCE_DIR}/src/vcl/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/src/vcl/*.cpp)
list(FILTER _zuno_core_sources EXCLUDE REGEX "/src/vcl/(qt|win32)/")
list(FILTER _zuno_core_sources EXCLUDE REGEX "/src/engine/os_file_win32\\.cpp$")
list(FILTER _zuno_core_sources EXCLUDE REGEX "/src/crypto/wipe_win32\\.cpp$")
foreach(_f IN LISTS _zuno_core_sources)
  file(STRINGS ${_f} _bad REGEX "#[ \t]*include[ \t]*[<\"](Q[A-Za-z]+|qt[a-z]*/.*|windows\\.h|winuser\\.h|commdlg\\.h)[>\"]")
  if(_bad)
    message(FATAL_ERROR "${_f} includes a window-system header: ${_bad}")
  endif()
endforeach()

# The layer sits below the program: nothing under src/vcl includes a header
# of src/ui or src/app, and no target there links the program's windows.
file(GLOB _zuno_program_headers
  ${CMAKE_CURRENT_SOURCE_DIR}/src/ui/*.h ${CMAKE_CURRENT_SOURCE_DIR}/src/app/*.h)
set(_zuno_program_names)
foreach(_h IN LISTS _zuno_program_headers)
  get_filename_component(_name ${_h} NAME)
  list(APPEND _zuno_program_names ${_name})
endforeach()
file(GLOB_RECURSE _zuno_layer_files ${CMAKE_CURRENT_SOURCE_DIR}/src/vcl/*)
foreach(_f IN LISTS _zuno_layer_files)
  if(_f MATCHES "/CMakeLists\\.txt$")
    file(STRINGS ${_f} _bad REGEX "zuno_ui|zuno_app")
    if(_bad)
      message(FATAL_ERROR "${_f} links the program: ${_bad}")
    endif()
    continue()
  endif()
  file(STRINGS ${_f} _includes REGEX "#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
  foreach(_line IN LISTS _includes)
    string(REGEX REPLACE ".*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" _path "${_line}")
    get_filename_component(_name "${_path}" NAME)
    if(_path MATCHES "(^|/)(ui|app)/" OR _name IN_LIST _zuno_program_names)
      message(FATAL_ERROR "${_f} includes a header of the program: ${_line}")
    endif()
  endforeach()
endforeach()
