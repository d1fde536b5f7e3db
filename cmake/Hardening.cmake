# Debian's hardening for every optimised Linux build, as dpkg-buildflags
# gives it with hardening=+all: fortified libc calls, the stack protector,
# format checks, position-independent executables, and relocations made
# read-only at load (relro with -z now). Fortify needs the optimiser, so
# Debug builds (and the sanitizer and fuzz builds) go without it. MinGW's
# linker marks the Windows executables for ASLR and DEP by default.
if(WIN32)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(_zuno_release $<CONFIG:Release>)
add_compile_definitions($<${_zuno_release}:_FORTIFY_SOURCE=2>)
add_compile_options(
  $<${_zuno_release}:-fstack-protector-strong>
  $<${_zuno_release}:-Wformat>
  $<${_zuno_release}:-Werror=format-security>)
add_link_options($<${_zuno_release}:LINKER:-z,relro> $<${_zuno_release}:LINKER:-z,now>)
