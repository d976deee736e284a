# sonalith_windows_import_library(target def): in a MinGW build, puts beside
# the MinGW import library of the DLL target what a host needs to link it with another
# toolchain: the .def file and Sonalith.lib, an import library in the
# Microsoft toolchain's own short format, made from the .def by LLVM's
# llvm-dlltool (its members are named after the DLL, not after files of this
# build). Without llvm-dlltool, GNU dlltool makes one that Microsoft's linker
# also reads, in GNU's format.
function(sonalith_windows_import_library target def)
  get_target_property(name ${target} OUTPUT_NAME)
  find_program(SONALITH_LLVM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool
               DOC "LLVM's dlltool, which makes Sonalith.lib (Debian: llvm-14)")
  set(dir ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY})
  if(SONALITH_LLVM_DLLTOOL)
    set(make_lib ${SONALITH_LLVM_DLLTOOL} -m i386:x86-64 -d ${def} -D ${name}.dll
                 -l ${dir}/${name}.lib)
  else()
    message(STATUS "llvm-dlltool not found (Debian: llvm-14): ${name}.lib is made by GNU "
                   "dlltool, in GNU's format")
    find_program(SONALITH_DLLTOOL NAMES ${CMAKE_DLLTOOL} x86_64-w64-mingw32-dlltool dlltool
                 REQUIRED)
    set(make_lib ${SONALITH_DLLTOOL} --machine i386:x86-64 --input-def ${def}
                 --dllname ${name}.dll --output-lib ${dir}/${name}.lib)
  endif()
  add_custom_command(
    OUTPUT ${dir}/${name}.lib ${dir}/${name}.def
    COMMAND ${CMAKE_COMMAND} -E copy ${def} ${dir}/${name}.def
    COMMAND ${make_lib}
    DEPENDS ${def}
    COMMENT "Making the MSVC import library ${name}.lib"
    VERBATIM)
  add_custom_target(${target}_import_library ALL DEPENDS ${dir}/${name}.lib ${dir}/${name}.def)
endfunction()
