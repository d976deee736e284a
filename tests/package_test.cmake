# The installed package as a host sees it. Run by ctest in three steps:
#   -DSTEP=install      cmake --install BUILD into a fresh PREFIX
#   -DSTEP=find_package build and run a consumer with find_package(Sonalith),
#                       and the version test against the installed header
#   -DSTEP=pkg_config   build it with the README's pkg-config command, and run it
# Other variables: BUILD, PREFIX, WORK, SOURCE (the project), C_COMPILER,
# C_FLAGS, LINK_FLAGS, GENERATOR, VERSION, LIBDIR (CMAKE_INSTALL_LIBDIR).
# With TOOLCHAIN (a cross build's toolchain file) and EMULATOR, find_package
# builds a Windows consumer, which finds Sonalith.dll beside it as a host
# that ships it does, and runs it under EMULATOR.
set(example ${SOURCE}/examples/tuning.xml)
set(host ${SOURCE}/examples/host.c)

include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/installed_host.cmake)

# The consumer's output names the example's header values and renders its texts
# (a Windows consumer writes CR LF for each line break of its own).
function(expect_host_output)
  string(REPLACE "\r\n" "\n" out "${out}")
  if(NOT out MATCHES "^format version: 2\\.1\nbrand: Tarnwick\nmodel: TW-410\nsettings:\n.*\ntuning:\nfrequency=48000")
    message(FATAL_ERROR "unexpected consumer output:\n${out}")
  endif()
endfunction()

if(STEP STREQUAL "install")
  file(REMOVE_RECURSE ${PREFIX} ${WORK})
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX})
  foreach(file include/sonalith.h bin/sonalith ${LIBDIR}/pkgconfig/sonalith.pc
               ${LIBDIR}/cmake/Sonalith/SonalithConfig.cmake
               ${LIBDIR}/cmake/Sonalith/SonalithConfigVersion.cmake
               ${LIBDIR}/cmake/Sonalith/SonalithTargets.cmake)
    if(NOT EXISTS ${PREFIX}/${file})
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
  # The installed tool runs and finds the installed library.
  run(${PREFIX}/bin/sonalith --version)
  if(NOT out STREQUAL "sonalith ${VERSION}\n")
    message(FATAL_ERROR "installed tool says: ${out}")
  endif()
  run(${PREFIX}/bin/sonalith check)

elseif(STEP STREQUAL "find_package")
  set(build ${WORK}/find_package)
  if(TOOLCHAIN)
    # A cross build looks for packages under its target's root only; the
    # package's directory is named instead.
    set(compiler -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}
                 -DSonalith_DIR=${PREFIX}/${LIBDIR}/cmake/Sonalith)
  else()
    set(compiler -DCMAKE_C_COMPILER=${C_COMPILER})
  endif()
  run(${CMAKE_COMMAND} -S ${SOURCE}/tests/package -B ${build} -G ${GENERATOR} ${compiler}
      "-DCMAKE_C_FLAGS=${C_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}"
      -DCMAKE_PREFIX_PATH=${PREFIX}
      -DHOST_SOURCE=${host} -DVERSION_SOURCE=${SOURCE}/tests/version_test.c)
  run(${CMAKE_COMMAND} --build ${build})
  set(suffix)
  if(TOOLCHAIN)
    file(COPY ${PREFIX}/bin/Sonalith.dll DESTINATION ${build})
    set(suffix .exe)
  endif()
  run(${EMULATOR} ${build}/consumer${suffix} ${example})
  expect_host_output()
  run(${EMULATOR} ${build}/version_check${suffix})
  # The host's own install, with the library it found, runs from its prefix.
  installed_host(${build} ${WORK}/app consumer ${example})
  expect_host_output()

elseif(STEP STREQUAL "pkg_config")
  # By the name the README's command calls it.
  find_program(PKG_CONFIG NAMES pkg-config)
  if(NOT PKG_CONFIG)
    message("SKIPPED: pkg-config not found (apt-get install pkgconf)")
    return()
  endif()
  set(env ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${PREFIX}/${LIBDIR}/pkgconfig)
  run(${env} ${PKG_CONFIG} --modversion sonalith)
  if(NOT out STREQUAL "${VERSION}\n")
    message(FATAL_ERROR "pkg-config says version ${out}")
  endif()
  # The README's command, word for word but for `cc`, which stands for this
  # build's compiler and flags. The host it builds must start as it is, without
  # LD_LIBRARY_PATH: the prefix is one the dynamic loader does not search.
  file(STRINGS ${SOURCE}/README.md command REGEX "^    cc host\\.c ")
  list(LENGTH command count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "README.md shows ${count} lines '    cc host.c ...', expected one")
  endif()
  string(REGEX REPLACE "^    cc " "\"${C_COMPILER}\" ${C_FLAGS} " command "${command}")
  set(work ${WORK}/pkg_config)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  file(COPY ${host} DESTINATION ${work})
  run(${env} sh -c "cd \"${work}\" && ${command} ${LINK_FLAGS}")
  run(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${work}/a.out ${example})
  expect_host_output()

else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
