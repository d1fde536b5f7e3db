# The configure step's layer table against small trees of its own: an
# include along the arrows, or down them, passes; any other fails.
#   cmake -DLAYER_CHECK=cmake/LayerCheck.cmake -DWORK=DIR -P layer_check_test.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)

# A tree whose one file, src/<from>/x.cpp, holds the include line.
function(expect outcome from line)
  set(tree ${WORK}/tree)
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/src/${from}/x.cpp "${line}\n")
  file(WRITE ${tree}/run.cmake
    "cmake_minimum_required(VERSION 3.25)\ninclude(${LAYER_CHECK})\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P run.cmake WORKING_DIRECTORY ${tree}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(outcome STREQUAL "passes" AND NOT rc EQUAL 0)
    message(SEND_ERROR "src/${from}: '${line}' was refused:\n${err}")
  elseif(outcome STREQUAL "fails" AND rc EQUAL 0)
    message(SEND_ERROR "src/${from}: '${line}' was let through")
  endif()
endfunction()

expect(passes kry "#include \"files/os_file.h\"")
expect(passes kry "#include \"crypto/aes.h\"")
expect(passes age "#include \"crypto/byte_string.h\"") # down through files
expect(passes cli "#include \"codec/utf8.h\"")
expect(passes app "#include \"vcl/qt/qt_backend.h\"")
expect(passes crypto "#include <gcrypt.h>")
expect(fails kry "#include \"age/age_file.h\"")
expect(fails files "#include \"kry/encrypt.h\"")
expect(fails czech "#include \"cli/outcome.h\"")
expect(fails cli "#include \"ui/Unit1.h\"")
expect(fails vcl "#include \"vcl/qt/qt_backend.h\"")
expect(fails vcl/qt "#include \"vcl/win32/win32_backend.h\"")
expect(fails crypto "  #  include \"files/file_run.h\"")
