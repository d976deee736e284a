# cmake "-DCOMMAND=program;arguments" -DEXPECT=regex -P expect_output.cmake
# Fails unless the command exits with 0 and its stdout matches the regex.
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${COMMAND} exited with ${status}:\n${out}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "output of ${COMMAND} does not match '${EXPECT}':\n${out}")
endif()
