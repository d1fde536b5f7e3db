# zuno_windows_version(COMMAS DOTS): the project's version as Windows wants
# it, four numbers, for a VERSIONINFO ("1, 0, 0, 0") and a manifest's
# assemblyIdentity ("1.0.0.0").
function(zuno_windows_version commas dots)
  set(parts)
  foreach(part MAJOR MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      list(APPEND parts 0)
    else()
      list(APPEND parts ${PROJECT_VERSION_${part}})
    endif()
  endforeach()
  list(JOIN parts ", " joined)
  set(${commas} "${joined}" PARENT_SCOPE)
  list(JOIN parts "." joined)
  set(${dots} "${joined}" PARENT_SCOPE)
endfunction()
