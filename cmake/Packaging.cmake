# What `cmake --install` puts beside the programs (documentation, licences,
# zuno-cli's manual page and completion) and the Debian package that
# `cpack -G DEB` makes of it, or on Windows the zip. The windowed
# program's desktop files are installed in src/app.
include(GNUInstallDirs)

# Windows: `cpack -G ZIP` makes zuno-<version>-win32.zip, one folder with
# the two programs, stripped, beside the texts as .txt files with CR LF,
# which every Windows editor opens; `cpack -G NSIS` makes the installer
# zuno-<version>-win32-setup.exe of the same files (packaging/windows).
# README.txt is the Czech user's guide, not this tree's README.
if(WIN32)
  configure_file(packaging/windows/README.txt ${PROJECT_BINARY_DIR}/packaging/README.txt
    @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt DESTINATION .)
  foreach(_text LICENSE THIRD-PARTY-NOTICES CHANGELOG.md)
    string(REGEX REPLACE "\\.md$" "" _stem ${_text})
    configure_file(${_text} ${PROJECT_BINARY_DIR}/packaging/${_stem}.txt
      @ONLY NEWLINE_STYLE WIN32)
    install(FILES ${PROJECT_BINARY_DIR}/packaging/${_stem}.txt DESTINATION .)
  endforeach()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME zuno)
  set(CPACK_PACKAGE_VENDOR "The ZUNO developers")
  set(CPACK_PACKAGE_FILE_NAME zuno-${PROJECT_VERSION}-win32)
  set(CPACK_STRIP_FILES ON)
  # The installer: our own script (NSIS.template.in), named -setup.exe.
  set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/cpack-options.cmake)
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/zuno.ico)
  zuno_windows_version(_commas CPACK_ZUNO_VERSION_QUAD)
  include(CPack)
  return()
endif()

install(FILES README.md HACKING.md LICENSE THIRD-PARTY-NOTICES CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Where the README's links find them.
install(FILES docs/guide.md docs/main-window.png docs/viewer.png docs/about.png
  docs/windows-main.png
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES bench/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/bench)

include(cmake/ManPage.cmake)
zuno_man_page(zuno-cli 1)
install(FILES packaging/zuno-cli.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME zuno-cli)

# Debian wants the licence as copyright and its own changelog, compressed.
# The shell writes it, so its folder must exist with every generator.
set(_zuno_deb_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${_zuno_deb_changelog}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${_zuno_deb_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(zuno_deb_changelog ALL DEPENDS ${_zuno_deb_changelog})
install(FILES packaging/copyright ${_zuno_deb_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Everything the install rules copy, built without the tests and benchmarks:
# scripts/check-package builds this before it runs cpack.
add_custom_target(zuno_install_files)
add_dependencies(zuno_install_files zuno-cli zuno_man_zuno-cli zuno_deb_changelog)
if(TARGET zuno_man_zuno)
  add_dependencies(zuno_install_files zuno zuno_man_zuno)
endif()

set(ZUNO_PACKAGE_MAINTAINER "The ZUNO developers <zuno@example.org>"
  CACHE STRING "The Debian package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zuno)
set(CPACK_PACKAGE_VENDOR "The ZUNO developers")
set(CPACK_PACKAGE_CONTACT "${ZUNO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "encrypt and decrypt files with a password")
set(CPACK_PACKAGE_DESCRIPTION
  "ZUNO encrypts a file with a password and decrypts it again, in a small
desktop program with a Czech user interface (zuno) and on the command line
(zuno-cli).
.
It reads and writes the program's own .kry format, kept byte for byte so
that old files stay readable, and the age format (passphrase files), which
keeps a file secret; zuno-cli moves old .kry files into age.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZUNO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs speak Czech only with its translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS age)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
