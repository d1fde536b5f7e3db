# zuno_man_page(<name> <section>): docs/man/<name>.<section>.in with the
# version filled in, compressed as Debian's policy wants manual pages, and
# installed to share/man/man<section>.
include(GNUInstallDirs)

function(zuno_man_page name section)
  set(page ${PROJECT_BINARY_DIR}/docs/man/${name}.${section})
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${name}.${section}.in ${page} @ONLY)
  # -n keeps the name and time out, so the bytes depend on the text alone.
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9 -n -k -f ${page}
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${name}(${section})"
    VERBATIM)
  add_custom_target(zuno_man_${name} ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
