# Sonalith as a part of a host's build (tests/subproject), by HOW
# (add_subdirectory or FetchContent): the host configures without GoogleTest,
# nlohmann-json and pugixml, keeps its own (empty) build type, and its build,
# ctest and install hold its own targets and Sonalith's library alone; the
# installed program runs from the prefix with the library installed beside it.
# Variables: SOURCE (the project), WORK, HOW, C_COMPILER, CXX_COMPILER, GENERATOR;
# for a Windows host TOOLCHAIN (the MinGW toolchain file) instead of the
# compilers, and EMULATOR, which runs the installed program (the host's ctest
# runs its test under the toolchain's emulator).
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/installed_host.cmake)

function(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${HOW}: ${what}:\n  ${actual}\nexpected:\n  ${expected}")
  endif()
endfunction()

set(build ${WORK}/build)
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
# The CMake file API lists the build's targets.
file(WRITE ${build}/.cmake/api/v1/query/codemodel-v2 "")
if(TOOLCHAIN)
  set(compilers -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
  set(suffix .exe)
else()
  set(compilers -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
  set(suffix)
endif()
run(${CMAKE_COMMAND} -S ${SOURCE}/tests/subproject -B ${build} -G ${GENERATOR} ${compilers}
    -DSONALITH_SOURCE=${SOURCE} -DHOW=${HOW}
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_pugixml=ON)

file(STRINGS ${build}/CMakeCache.txt build_type REGEX "^CMAKE_BUILD_TYPE:")
expect("the host's build type" "${build_type}" "CMAKE_BUILD_TYPE:STRING=")

file(GLOB index ${build}/.cmake/api/v1/reply/index-*.json)
file(READ "${index}" json)
string(JSON codemodel GET "${json}" reply codemodel-v2 jsonFile)
file(READ ${build}/.cmake/api/v1/reply/${codemodel} json)
string(JSON count LENGTH "${json}" configurations 0 targets)
set(targets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" configurations 0 targets ${i} name)
  list(APPEND targets ${name})
endforeach()
list(SORT targets)
if(TOOLCHAIN)
  # Sonalith.lib, for hosts of the Microsoft toolchain, beside MinGW's import library.
  expect("the build's targets" "${targets}"
         "host;sonalith;sonalith_core;sonalith_import_library;sonalith_vesk")
else()
  expect("the build's targets" "${targets}" "host;sonalith;sonalith_core;sonalith_vesk")
endif()

run(${CMAKE_COMMAND} --build ${build} -j 2)
run(${CMAKE_CTEST_COMMAND} --test-dir ${build} -N)
if(NOT out MATCHES "Test +#1: host\n" OR NOT out MATCHES "Total Tests: 1\n")
  message(FATAL_ERROR "${HOW}: the host's ctest holds other tests:\n${out}")
endif()
run(${CMAKE_CTEST_COMMAND} --test-dir ${build} --output-on-failure)

# The installed program starts as it is, the build tree out of its reach.
installed_host(${build} ${prefix} host ${SOURCE}/examples/tuning.xml)
if(NOT out MATCHES "brand: Tarnwick\r?\nmodel: TW-410\r?\n")
  message(FATAL_ERROR "${HOW}: the installed host says:\n${out}")
endif()
message(STATUS "${HOW}: targets ${targets}, one test, installs and runs the host")
