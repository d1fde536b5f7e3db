# libgcrypt as the interface target zuno_gcrypt, for the age format and
# ML-KEM's hashes. The .kry path (crypto's zuno_crypto, engine) keeps its
# own primitives and never links it.
if(WIN32)
  # Static, so that zuno.exe and zuno-cli.exe stay single files. libgcrypt
  # before libgpg-error, which it calls; then the system DLLs the two use
  # (gpg-error's sockets, the registry and the window state in gcrypt's
  # random poll), named even where MinGW links them by default.
  find_path(GCRYPT_INCLUDE_DIR gcrypt.h REQUIRED)
  find_library(GCRYPT_STATIC libgcrypt.a REQUIRED)
  find_library(GPG_ERROR_STATIC libgpg-error.a REQUIRED)
  add_library(zuno_gcrypt INTERFACE)
  target_include_directories(zuno_gcrypt INTERFACE ${GCRYPT_INCLUDE_DIR})
  target_link_libraries(zuno_gcrypt INTERFACE
    ${GCRYPT_STATIC} ${GPG_ERROR_STATIC} ws2_32 advapi32 user32)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GCRYPT REQUIRED IMPORTED_TARGET libgcrypt)
  add_library(zuno_gcrypt INTERFACE)
  target_link_libraries(zuno_gcrypt INTERFACE PkgConfig::GCRYPT)
endif()
