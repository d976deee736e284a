# cmake "-DCOMMAND=program;arguments" -DEXPECT=regex -P expect_output.cmake
# Fails unless the command exits with 0 and its stdout matches the regex.
# -DTEXT_MODE=1: the program's stdout is in Windows text mode, where each LF
# written comes out as CR LF; that one CR is taken away again before matching.
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(TEXT_MODE)
  string(REPLACE "\r\n" "\n" out "${out}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${COMMAND} exited with ${status}:\n${out}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "output of ${COMMAND} does not match '${EXPECT}':\n${out}")
endif()
