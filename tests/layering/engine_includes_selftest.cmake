# The include check run over a scratch tree: a clean engine tree passes, and
# every form that reaches a game header (angle brackets, a path relative to the
# includer, the game folder without `client/`, a header not yet written) fails
# with its file and line named.
#   cmake -DQM_CHECK=<engine_includes.cmake> -DQM_WORK_DIR=<scratch> -P engine_includes_selftest.cmake
cmake_minimum_required(VERSION 3.25)

set(tree "${QM_WORK_DIR}/tree")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/client/core/game.h" "#pragma once\n")
file(WRITE "${tree}/client/effects/effect_clock.h" "#pragma once\n")
file(WRITE "${tree}/client/net/messages.h" "#pragma once\n")
file(WRITE "${tree}/common/bytes.h" "#pragma once\n")
file(WRITE "${tree}/client/net/clean.cpp" [=[
// Mentions client/core/game.h only in a comment.
#include "client/net/clean.h"
#include <vector>
#include "messages.h"
#include "../../common/bytes.h"
#include FT_FREETYPE_H
int table[2] = {1, 2}; int f(int a) { return a; }
]=])

function(run_check expect_pass out)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DQM_SOURCE_DIR=${tree} -P "${QM_CHECK}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expect_pass AND NOT result EQUAL 0)
    message(FATAL_ERROR "A clean tree failed the check:\n${output}")
  elseif(NOT expect_pass AND result EQUAL 0)
    message(FATAL_ERROR "A tree with game includes passed the check:\n${output}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

run_check(TRUE output)

# Each bad include sits below a line with `;`, `\` and brackets, so a line
# count that those upset would name the wrong line.
set(prelude "int a[2] = {1, 2};\n#define X \\\n  1\n")
file(WRITE "${tree}/client/net/angle.cpp" "${prelude}#include <client/core/game.h>\n")
file(WRITE "${tree}/client/assets/relative.cpp" "${prelude}#  include \"../core/game.h\"\n")
file(WRITE "${tree}/client/render/bare.h" "${prelude}#include \"effects/effect_clock.h\"\n")
file(WRITE "${tree}/platform/linux/unwritten.cpp" "${prelude}#include \"client/world/not_yet.h\"\n")
file(WRITE "${tree}/client/base/dotted.cpp" "${prelude}#include \"./../../client/core/game.h\"\n")
run_check(FALSE output)
foreach(expected
    "client/net/angle.cpp:4:" "client/assets/relative.cpp:4:" "client/render/bare.h:4:"
    "platform/linux/unwritten.cpp:4:" "client/base/dotted.cpp:4:")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The check did not name ${expected}:\n${output}")
  endif()
endforeach()
string(FIND "${output}" "clean.cpp" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "The check named the clean file:\n${output}")
endif()
