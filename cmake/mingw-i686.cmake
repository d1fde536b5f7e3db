# Cross-build for 32-bit Windows with Debian's MinGW-w64 (posix threads).
# Executables link libgcc, libstdc++ and winpthread statically, so they need
# only system DLLs; tests run under Wine through cmake/wine-run.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(ZUNO_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ZUNO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZUNO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZUNO_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW sysroot only; programs (code
# generators, scripts) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZUNO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A copied .exe must run on a bare Windows: no MinGW runtime DLLs beside it.
# Large-address-aware, so that scrypt at the top work factors (512 MiB and
# 1 GiB in one block) finds room in a 32-bit process: 4 GiB of address
# space on 64-bit Windows instead of 2.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--large-address-aware")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# try_compile projects load this file too; they must not get a prefix of
# their own, so the prefix stays in the top build's cache.
if(NOT DEFINED CACHE{ZUNO_WINE_PREFIX} AND CMAKE_BINARY_DIR
   AND NOT CMAKE_BINARY_DIR MATCHES "/CMakeFiles/")
  set(ZUNO_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine"
      CACHE PATH "Private Wine prefix in which the tests run")
endif()
set(_zuno_wine_run "${CMAKE_CURRENT_LIST_DIR}/wine-run")
if(DEFINED CACHE{ZUNO_WINE_PREFIX})
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${_zuno_wine_run};--prefix;${ZUNO_WINE_PREFIX}")
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR "${_zuno_wine_run}")
endif()
set(ZUNO_TEST_LAUNCHER ${CMAKE_CROSSCOMPILING_EMULATOR})
