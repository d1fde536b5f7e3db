# zuno_about_picture(<var> [<var_2x>]): the About picture for
# PROJECT_VERSION, and the same at twice the size for high-dpi screens,
# drawn at build time by assets/make-assets.sh into the calling folder
# (where the targets that embed them live); the variables are set to their
# paths.
find_program(ZUNO_CONVERT convert)

function(zuno_about_picture var)
  if(NOT ZUNO_CONVERT)
    message(FATAL_ERROR "ImageMagick's convert draws the About picture: "
      "install imagemagick and fonts-dejavu-core (scripts/install-deps)")
  endif()
  set(picture ${CMAKE_CURRENT_BINARY_DIR}/about.bmp)
  set(picture2x ${CMAKE_CURRENT_BINARY_DIR}/about-2x.bmp)
  # Rewritten only when the version changes, so the picture is redrawn then.
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/about-version.txt)
  file(CONFIGURE OUTPUT ${stamp} CONTENT "${PROJECT_VERSION}\n")
  add_custom_command(OUTPUT ${picture} ${picture2x}
    COMMAND bash ${PROJECT_SOURCE_DIR}/assets/make-assets.sh --about ${PROJECT_VERSION}
      ${picture} ${picture2x}
    DEPENDS ${PROJECT_SOURCE_DIR}/assets/make-assets.sh ${stamp}
    COMMENT "Drawing the About picture for version ${PROJECT_VERSION}"
    VERBATIM)
  set(${var} ${picture} PARENT_SCOPE)
  if(ARGC GREATER 1)
    set(${ARGV1} ${picture2x} PARENT_SCOPE)
  endif()
endfunction()
