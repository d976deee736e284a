# Sonalith built with the Microsoft toolchain's conventions (clang-cl, lld-link,
# llvm-lib, llvm-rc: cmake/clang-cl-x86_64.cmake) as a Visual Studio machine
# would, HOW = top_level, add_subdirectory or FetchContent (tests/subproject):
# with nothing of MinGW on PATH, the build configures and generates, looks for
# no dlltool, and has one rule for Sonalith.lib, the link of Sonalith.dll, which
# writes it. The version resource is compiled; the C++ sources need the
# Microsoft C++ library, which this machine does not have, so the link itself
# is left to a Windows machine.
# Variables: SOURCE (the project), WORK, HOW, NINJA, TOOLS (the LLVM programs,
# a list of paths).
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

file(REMOVE_RECURSE ${WORK})
# PATH holds CMake, Ninja and the LLVM programs alone.
set(path ${WORK}/path)
file(MAKE_DIRECTORY ${path})
foreach(tool ${CMAKE_COMMAND} ${NINJA} ${TOOLS})
  get_filename_component(name ${tool} NAME)
  file(CREATE_LINK ${tool} ${path}/${name} SYMBOLIC)
endforeach()
set(env ${CMAKE_COMMAND} -E env PATH=${path})

set(build ${WORK}/build)
set(toolchain -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/clang-cl-x86_64.cmake)
if(HOW STREQUAL "top_level")
  run(${env} ${path}/cmake -S ${SOURCE} -B ${build} -G Ninja ${toolchain}
      -DSONALITH_BUILD_TESTS=OFF -DSONALITH_WARNINGS_AS_ERRORS=ON)
  set(library_dir ${build})
else()
  run(${env} ${path}/cmake -S ${SOURCE}/tests/subproject -B ${build} -G Ninja ${toolchain}
      -DSONALITH_SOURCE=${SOURCE} -DHOW=${HOW})
  if(HOW STREQUAL "FetchContent")
    set(library_dir ${build}/_deps/sonalith-build)
  else()
    set(library_dir ${build}/sonalith)
  endif()
endif()

file(STRINGS ${build}/CMakeCache.txt dlltool REGEX "DLLTOOL")
if(dlltool)
  message(FATAL_ERROR "${HOW}: the build looked for a dlltool:\n${dlltool}")
endif()

# Ninja reads the whole graph and refuses two rules for one file.
run(${env} ${path}/ninja -C ${build} -n)
file(RELATIVE_PATH import_library ${build} ${library_dir}/lib/Sonalith.lib)
run(${env} ${path}/ninja -C ${build} -t query ${import_library})
string(REGEX MATCHALL "\n  input: [^\n]*" rules "${out}")
if(NOT rules MATCHES "^\n  input: CXX_SHARED_LIBRARY_LINKER__sonalith_[A-Za-z]*$")
  message(FATAL_ERROR "${HOW}: the rules that make ${import_library}:\n${out}")
endif()
string(REGEX MATCH "\n    [^\n]*sonalith\\.def\n" def "${out}")
if(NOT def)
  message(FATAL_ERROR "${HOW}: the link of Sonalith.dll does not read the .def:\n${out}")
endif()

# What builds without the Microsoft libraries: the version resource.
file(RELATIVE_PATH resource ${build} ${library_dir}/api/CMakeFiles/sonalith.dir/sonalith_version.rc.res)
run(${env} ${path}/ninja -C ${build} ${resource})
file(READ ${build}/${resource} bytes HEX)
# "1.0.0" in UTF-16, the resource's FileVersion text.
string(REGEX REPLACE "([0-9])" "3\\100" version "${VERSION}")
string(REPLACE "." "2e00" version "${version}")
if(NOT bytes MATCHES "${version}")
  message(FATAL_ERROR "${HOW}: the version resource does not hold ${VERSION}")
endif()
message(STATUS "${HOW}: configured and generated, one rule for Sonalith.lib, resource built")
