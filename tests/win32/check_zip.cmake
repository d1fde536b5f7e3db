# cmake -DBUILD=<build folder> -DVERSION=<version> -DWORK=<scratch> -P check_zip.cmake
# Makes the Windows zip with cpack and checks what a user unpacks: the two
# programs, stripped, and the texts with CR LF (README.txt the user's
# guide), in one folder.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/unpacked)
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP -B ${WORK}
  WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
set(zip ${WORK}/zuno-${VERSION}-win32.zip)
if(failed OR NOT EXISTS ${zip})
  message(FATAL_ERROR "cpack made no ${zip}: ${said}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE listing)
string(REPLACE "\n" ";" listing "${listing}")
list(FILTER listing EXCLUDE REGEX "(^$|/$)")
list(SORT listing)
set(top zuno-${VERSION}-win32)
set(wanted ${top}/CHANGELOG.txt ${top}/LICENSE.txt ${top}/README.txt
  ${top}/THIRD-PARTY-NOTICES.txt ${top}/zuno-cli.exe ${top}/zuno.exe)
if(NOT listing STREQUAL wanted)
  message(FATAL_ERROR "the zip holds\n  ${listing}\ninstead of\n  ${wanted}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${WORK}/unpacked)

# Little-endian integer of size bytes at offset of file.
function(read_le file offset size out)
  file(READ ${file} hex OFFSET ${offset} LIMIT ${size} HEX)
  set(value 0)
  foreach(i RANGE ${size})
    if(i EQUAL size)
      break()
    endif()
    math(EXPR at "(${size} - 1 - ${i}) * 2")
    string(SUBSTRING ${hex} ${at} 2 byte)
    math(EXPR value "${value} * 256 + 0x${byte}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# Stripped: the COFF header counts no symbols (strip leaves an empty table).
foreach(program zuno.exe zuno-cli.exe)
  set(exe ${WORK}/unpacked/${top}/${program})
  read_le(${exe} 60 4 pe)
  math(EXPR at "${pe} + 4 + 12")
  read_le(${exe} ${at} 4 symbols)
  if(NOT symbols EQUAL 0)
    message(FATAL_ERROR "${program} in the zip is not stripped (${symbols} symbols)")
  endif()
endforeach()

# As bytes: file(READ) as text drops every CR.
file(READ ${WORK}/unpacked/${top}/README.txt readme HEX)
string(REGEX REPLACE "(..)" "\\1 " readme "${readme}")
string(REPLACE "0d 0a " "" bare "${readme}")
if(readme STREQUAL bare OR bare MATCHES "(^| )0a ")
  message(FATAL_ERROR "README.txt does not end its lines with CR LF")
endif()
# The user's guide, in Czech, not the developer README of this tree.
file(READ ${WORK}/unpacked/${top}/README.txt guide)
if(NOT guide MATCHES "zuno-cli encrypt --format kry" OR NOT guide MATCHES "Který formát zvolit"
   OR guide MATCHES "scripts/")
  message(FATAL_ERROR "README.txt is not the Windows user's guide")
endif()
file(REMOVE_RECURSE ${WORK})
