# cmake "-DCOMMAND=program;arguments" -DSHOWN="sonalith ..." -DREADME=README.md
#       -DSTATUS=N -DDIRECTORY=dir -P readme_output.cmake
# Runs the command in DIRECTORY and fails unless it exits with STATUS and its
# stdout is, byte for byte, what the README's console example "$ SHOWN" shows
# after it (the README stage checks those examples with the Linux tool; this
# holds another build, such as sonalith.exe under Wine, to them).
file(READ ${README} readme)
string(FIND "${readme}" "\n$ ${SHOWN}\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "README.md has no console example '$ ${SHOWN}'")
endif()
string(LENGTH "\n$ ${SHOWN}\n" skip)
math(EXPR start "${start} + ${skip}")
string(SUBSTRING "${readme}" ${start} -1 rest)
# The output runs to the next command or the end of the block.
set(expected "")
while(rest MATCHES "^([^\n]*)\n(.*)$")
  set(line "${CMAKE_MATCH_1}")
  set(rest "${CMAKE_MATCH_2}")
  if(line MATCHES "^\\$ " OR line STREQUAL "```")
    break()
  endif()
  string(APPEND expected "${line}\n")
endwhile()

execute_process(COMMAND ${COMMAND} WORKING_DIRECTORY ${DIRECTORY}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "${COMMAND} exited with ${status}, not ${STATUS}:\n${out}${err}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "${COMMAND} prints:\n${out}\nREADME.md shows:\n${expected}")
endif()
