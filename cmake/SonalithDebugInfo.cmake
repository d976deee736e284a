# Separate debug information for what ships: with the install rules on (a
# top-level build), the library, the tool and the code in them are compiled with
# -g, and after each link sonalith_separate_debug_info(target) moves the
# target's debug information into FILE.debug beside it and strips FILE, which
# names FILE.debug in a debug link (gdb finds it beside the binary or under
# /usr/lib/debug). The binaries the tests run are the ones that ship. -g does
# not change the code the compiler makes. A build type with debug information
# of its own (Debug, RelWithDebInfo) keeps its flags: the sanitizer and fuzz
# presets ask there for line tables only (-g1), which their reports need.
#
# sonalith_debug_info_begin() and _end() enclose the add_subdirectory calls of
# the shipped code; the tests and the benchmark build as before.
set(SONALITH_SEPARATE_DEBUG_INFO OFF)
if(SONALITH_INSTALL AND CMAKE_OBJCOPY AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND NOT CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC")
  set(SONALITH_SEPARATE_DEBUG_INFO ON)
endif()

macro(sonalith_debug_info_begin)
  get_directory_property(_sonalith_compile_options COMPILE_OPTIONS)
  if(SONALITH_SEPARATE_DEBUG_INFO)
    # The builder's folders stay out of the debug files (and of anything
    # else the compiler writes a path into): sources are named under
    # sonalith-VERSION/, as in a source archive, for a debugger's
    # substitute-path.
    set(_sonalith_shipped $<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug,RelWithDebInfo>>>)
    add_compile_options(
      $<${_sonalith_shipped}:-g>
      $<${_sonalith_shipped}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=sonalith-${PROJECT_VERSION}>
      $<${_sonalith_shipped}:-ffile-prefix-map=${PROJECT_BINARY_DIR}=sonalith-${PROJECT_VERSION}/build>)
    unset(_sonalith_shipped)
  endif()
endmacro()

macro(sonalith_debug_info_end)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${_sonalith_compile_options}")
  unset(_sonalith_compile_options)
endmacro()

function(sonalith_separate_debug_info target)
  get_target_property(type ${target} TYPE)
  if(NOT SONALITH_SEPARATE_DEBUG_INFO)
    if(MINGW AND type STREQUAL "SHARED_LIBRARY")
      # Release builds ship without the symbols of the statically linked runtime.
      target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:LINKER:--strip-all>)
    endif()
    return()
  endif()
  # An ELF shared library keeps the symbols its relocations need; a DLL's exports
  # are in its export table, not its symbols.
  set(strip --strip-all)
  if(type STREQUAL "SHARED_LIBRARY" AND NOT WIN32)
    set(strip --strip-unneeded)
  endif()
  # ELF debuggers read compressed debug sections; a PE one may not.
  set(compress)
  if(NOT WIN32)
    set(compress --compress-debug-sections)
  endif()
  set(file $<TARGET_FILE:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${compress} ${file} ${file}.debug
    COMMAND ${CMAKE_OBJCOPY} ${strip} --add-gnu-debuglink=${file}.debug ${file}
    COMMENT "Moving the debug information of ${target} into a file beside it"
    VERBATIM)
endfunction()
