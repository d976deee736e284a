# cmake "-DCOMMAND=program;arguments" -DOUTPUT=file -P WriteOutput.cmake
# Runs the command and writes its stdout to OUTPUT; fails when it fails.
execute_process(COMMAND ${COMMAND} OUTPUT_FILE ${OUTPUT}.new RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "${COMMAND} failed: ${status}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
