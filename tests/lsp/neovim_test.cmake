# Neovim's LSP client on sonalith lsp (run with cmake -P): NVIM, TOOL, FIXTURE,
# SCRIPT, EXPECTED, WORK, and CONFIG, the Neovim configuration that README
# shows whole. Each diagnostic must stand where `sonalith lint`
# puts its finding, with its code and message; the whole of what Neovim saw
# must be EXPECTED.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${FIXTURE} NAME)
configure_file(${FIXTURE} ${WORK}/${name} COPYONLY)

execute_process(COMMAND ${TOOL} lint --quiet ${name} WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE lint RESULT_VARIABLE lint_status)
file(READ ${CONFIG} config)
file(READ ${README} readme)
string(FIND "${readme}" "${config}" config_at)
if(config_at EQUAL -1)
  message(FATAL_ERROR "README.md does not show ${CONFIG} as it stands")
endif()
get_filename_component(bin ${TOOL} DIRECTORY)
set(ENV{PATH} "${bin}:$ENV{PATH}")
set(ENV{SONALITH_NVIM_CONFIG} ${CONFIG})
set(ENV{SONALITH_NVIM_OUT} ${WORK}/neovim.out)
execute_process(COMMAND ${NVIM} --headless --clean -n ${name} -c "luafile ${SCRIPT}"
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status TIMEOUT 120
                OUTPUT_VARIABLE nvim_out ERROR_VARIABLE nvim_err)
if(NOT EXISTS ${WORK}/neovim.out)
  message(FATAL_ERROR "Neovim wrote nothing (status ${status}): ${nvim_out}${nvim_err}")
endif()
file(READ ${WORK}/neovim.out seen)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Neovim ended with ${status}:\n${seen}${nvim_err}")
endif()

# lint: NAME:LINE:COLUMN: SEVERITY: MESSAGE [CODE]; a ';' would split the
# list, so both sides compare with ',' for it.
string(REPLACE ";" "," lint "${lint}")
string(REPLACE ";" "," seen_plain "${seen}")
string(REGEX MATCHALL "[^\n]+" findings "${lint}")
list(LENGTH findings count)
if(count EQUAL 0)
  message(FATAL_ERROR "lint found nothing in ${name}: the fixture must hold a fault")
endif()
foreach(finding IN LISTS findings)
  if(NOT finding MATCHES "^${name}:([0-9]+):([0-9]+): [a-z]+: (.*) \\[([a-z-]+)\\]$")
    message(FATAL_ERROR "not a lint line: ${finding}")
  endif()
  set(place "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
  set(text "${CMAKE_MATCH_3}")
  set(code "${CMAKE_MATCH_4}")
  if(NOT seen_plain MATCHES "diagnostic ${place}-[0-9]+:[0-9]+ ${code} ")
    message(FATAL_ERROR "Neovim shows no ${code} at lint's ${place}:\n${seen}")
  endif()
  string(FIND "${seen_plain}" " ${code} ${text}\n" message_at)
  if(message_at EQUAL -1)
    message(FATAL_ERROR "Neovim shows lint's message otherwise: ${text}\n${seen}")
  endif()
endforeach()

file(READ ${EXPECTED} expected)
if(NOT seen STREQUAL expected)
  message(FATAL_ERROR "Neovim saw:\n${seen}\nexpected (${EXPECTED}):\n${expected}")
endif()
message(STATUS "Neovim saw what was expected:\n${seen}")
