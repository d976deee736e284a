# installed_host(BUILD PREFIX PROGRAM ARGUMENT): installs the host project
# built in BUILD into PREFIX (made anew), which must then hold PROGRAM and
# the library it runs with, nothing else (Sonalith.dll beside a Windows
# program when TOOLCHAIN is set, libsonalith.so.1 under lib/ otherwise);
# removes BUILD, so that nothing of it is in reach, and runs the installed
# PROGRAM on ARGUMENT as it is, without LD_LIBRARY_PATH (under EMULATOR when
# set). Its output is left in `out`.
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

function(installed_host build prefix program argument)
  file(REMOVE_RECURSE ${prefix})
  run(${CMAKE_COMMAND} --install ${build} --prefix ${prefix})
  file(GLOB_RECURSE installed RELATIVE ${prefix} LIST_DIRECTORIES false ${prefix}/*)
  list(SORT installed)
  if(TOOLCHAIN)
    set(suffix .exe)
    set(expected "^bin/Sonalith\\.dll;bin/${program}\\.exe$")
  else()
    set(suffix)
    set(expected "^bin/${program};lib/libsonalith\\.so\\.1;lib/libsonalith\\.so\\.1\\.[0-9]+\\.[0-9]+$")
  endif()
  if(NOT installed MATCHES "${expected}")
    message(FATAL_ERROR "the host's install put into its prefix: ${installed}")
  endif()
  file(REMOVE_RECURSE ${build})
  run(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${EMULATOR} ${prefix}/bin/${program}${suffix}
      ${argument})
  set(out "${out}" PARENT_SCOPE)
endfunction()
