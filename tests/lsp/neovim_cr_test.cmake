# Neovim's LSP client on a file whose lines end CR CR LF (run with cmake -P):
# NVIM, TOOL, FIXTURE (written with LF, its line ends made CR CR LF here),
# SCRIPT, EXPECTED, WORK and CONFIG, the README's Neovim configuration. What
# Neovim saw must be EXPECTED.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${FIXTURE} text)
string(REPLACE "\n" "\r\r\n" text "${text}")
file(WRITE ${WORK}/crcrlf.xml "${text}")
get_filename_component(bin ${TOOL} DIRECTORY)
set(ENV{PATH} "${bin}:$ENV{PATH}")
set(ENV{SONALITH_NVIM_CONFIG} ${CONFIG})
set(ENV{SONALITH_NVIM_OUT} ${WORK}/neovim.out)
execute_process(COMMAND ${NVIM} --headless --clean -n crcrlf.xml -c "luafile ${SCRIPT}"
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status TIMEOUT 120
                OUTPUT_VARIABLE nvim_out ERROR_VARIABLE nvim_err)
if(NOT EXISTS ${WORK}/neovim.out)
  message(FATAL_ERROR "Neovim wrote nothing (status ${status}): ${nvim_out}${nvim_err}")
endif()
file(READ ${WORK}/neovim.out seen)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Neovim ended with ${status}:\n${seen}${nvim_err}")
endif()
file(READ ${EXPECTED} expected)
if(NOT seen STREQUAL expected)
  message(FATAL_ERROR "Neovim saw:\n${seen}\nexpected (${EXPECTED}):\n${expected}")
endif()
message(STATUS "Neovim saw what was expected:\n${seen}")
