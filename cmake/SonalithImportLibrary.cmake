# sonalith_windows_import_library(target def): puts, beside the MinGW import
# library of the DLL target, what a host needs to link it with another
# toolchain: the .def file and an MSVC-style import library made from it.
function(sonalith_windows_import_library target def)
  get_target_property(name ${target} OUTPUT_NAME)
  find_program(SONALITH_DLLTOOL NAMES ${CMAKE_DLLTOOL} x86_64-w64-mingw32-dlltool dlltool
               REQUIRED)
  set(dir ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY})
  add_custom_command(
    OUTPUT ${dir}/${name}.lib ${dir}/${name}.def
    COMMAND ${CMAKE_COMMAND} -E copy ${def} ${dir}/${name}.def
    COMMAND ${SONALITH_DLLTOOL} --machine i386:x86-64 --input-def ${def} --dllname ${name}.dll
            --output-lib ${dir}/${name}.lib
    DEPENDS ${def}
    COMMENT "Making the MSVC import library ${name}.lib"
    VERBATIM)
  add_custom_target(${target}_import_library ALL DEPENDS ${dir}/${name}.lib ${dir}/${name}.def)
endfunction()
