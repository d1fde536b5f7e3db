# zuno_about_picture(<var>): the About picture for PROJECT_VERSION, drawn at
# build time by assets/make-assets.sh into the calling folder (where the
# targets that embed it live); <var> is set to its path.
find_program(ZUNO_CONVERT convert)

function(zuno_about_picture var)
  if(NOT ZUNO_CONVERT)
    message(FATAL_ERROR "ImageMagick's convert draws the About picture: "
      "install imagemagick and fonts-dejavu-core (scripts/install-deps)")
  endif()
  set(picture ${CMAKE_CURRENT_BINARY_DIR}/about.bmp)
  # Rewritten only when the version changes, so the picture is redrawn then.
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/about-version.txt)
  file(CONFIGURE OUTPUT ${stamp} CONTENT "${PROJECT_VERSION}\n")
  add_custom_command(OUTPUT ${picture}
    COMMAND bash ${PROJECT_SOURCE_DIR}/assets/make-assets.sh --about ${PROJECT_VERSION} ${picture}
    DEPENDS ${PROJECT_SOURCE_DIR}/assets/make-assets.sh ${stamp}
    COMMENT "Drawing the About picture for version ${PROJECT_VERSION}"
    VERBATIM)
  set(${var} ${picture} PARENT_SCOPE)
endfunction()
