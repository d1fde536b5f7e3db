# Every arrow allowed between the layers, the README's list: a layer may
# include its own headers and those of every layer its arrows reach, down
# the table. Any other include from one folder of src into another fails
# the configure step.
set(_zuno_layer_arrows
  "app: ui vcl/qt vcl/win32"
  "ui: vcl czech job kry files age"
  "cli: czech job kry files age"
  "czech: job kry age"
  "job: kry files age"
  "age: kry files"
  "kry: files crypto codec"
  "files: crypto codec"
  "vcl/qt: vcl"
  "vcl/win32: vcl"
  "vcl: codec files"
  "crypto:"
  "codec:")

set(_zuno_layers)
foreach(_arrow IN LISTS _zuno_layer_arrows)
  string(REGEX MATCH "^([^:]+):(.*)$" _ "${_arrow}")
  set(_from ${CMAKE_MATCH_1})
  separate_arguments(_to UNIX_COMMAND "${CMAKE_MATCH_2}")
  list(APPEND _zuno_layers ${_from})
  string(REPLACE "/" "_" _key ${_from})
  set(_zuno_reach_${_key} ${_to})
endforeach()
# What each layer reaches, through the arrows of what it reaches.
set(_changed TRUE)
while(_changed)
  set(_changed FALSE)
  foreach(_layer IN LISTS _zuno_layers)
    string(REPLACE "/" "_" _key ${_layer})
    foreach(_below IN LISTS _zuno_reach_${_key})
      string(REPLACE "/" "_" _below_key ${_below})
      foreach(_further IN LISTS _zuno_reach_${_below_key})
        if(NOT _further IN_LIST _zuno_reach_${_key})
          list(APPEND _zuno_reach_${_key} ${_further})
          set(_changed TRUE)
        endif()
      endforeach()
    endforeach()
  endforeach()
endwhile()

# The layer an include names by its first folders; none for a system header.
function(_zuno_layer_of path var)
  set(${var} "" PARENT_SCOPE)
  if(path MATCHES "^vcl/(qt|win32)/")
    set(${var} vcl/${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path MATCHES "^([a-z0-9_]+)/" AND CMAKE_MATCH_1 IN_LIST _zuno_layers)
    set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
  endif()
endfunction()

foreach(_layer IN LISTS _zuno_layers)
  file(GLOB_RECURSE _files ${CMAKE_CURRENT_SOURCE_DIR}/src/${_layer}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/${_layer}/*.cpp)
  if(_layer STREQUAL "vcl")
    list(FILTER _files EXCLUDE REGEX "/src/vcl/(qt|win32)/")
  endif()
  string(REPLACE "/" "_" _key ${_layer})
  foreach(_f IN LISTS _files)
    file(STRINGS ${_f} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
    foreach(_line IN LISTS _includes)
      string(REGEX REPLACE ".*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" _path "${_line}")
      _zuno_layer_of("${_path}" _target)
      if(_target AND NOT _target STREQUAL _layer AND NOT _target IN_LIST _zuno_reach_${_key})
        message(FATAL_ERROR "${_f} includes a header of ${_target}, which ${_layer} may not "
          "reach (cmake/LayerCheck.cmake lists the arrows): ${_line}")
      endif()
    endforeach()
  endforeach()
endforeach()

# The core stays blind to window systems: crypto, the file layer, .kry and
# the layer's model include neither Qt nor <windows.h>. The OS file seam
# for Windows (with its output checks, full names and a secret's
# owner-only file) and the wipe are the exceptions; they need the Win32
# file API and SecureZeroMemory, not its windows.
file(GLOB_RECURSE _zuno_core_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/src/codec/*
  ${CMAKE_CURRENT_SOURCE_DIR}/src/crypto/*
  ${CMAKE_CURRENT_SOURCE_DIR}/src/files/*
  ${CMAKE_CURRENT_SOURCE_DIR}/src/kry/*
  ${CMAKE_CURRENT_SOURCE_DIR}/src/vcl/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/src/vcl/*.cpp)
list(FILTER _zuno_core_sources EXCLUDE REGEX "/src/vcl/(qt|win32)/")
list(FILTER _zuno_core_sources EXCLUDE REGEX "/src/files/(os_file|output_target|absolute_name|owner_only)_win32\\.cpp$")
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
