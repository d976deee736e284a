# cmake -DINPUT=file -DOUTPUT=source.cpp -DFUNCTION=name -DHEADER=header.h -P EmbedFile.cmake
# Writes a C++ source whose function `std::string_view Sonalith::Tool::FUNCTION()`
# returns the bytes of INPUT exactly (CR, NUL and all), for a program to carry a
# file inside itself.
foreach(variable INPUT OUTPUT FUNCTION HEADER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "EmbedFile.cmake needs -D${variable}=...")
  endif()
endforeach()
file(READ "${INPUT}" hex HEX)
file(SIZE "${INPUT}" size)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp" "// Generated from ${name} by cmake/EmbedFile.cmake: do not edit.
#include \"${HEADER}\"

namespace {
// One byte more than the file, so that an empty file still makes an array.
const unsigned char kBytes[] = {
    ${bytes}0x00};
}  // namespace

std::string_view Sonalith::Tool::${FUNCTION}() {
    return {reinterpret_cast<const char*>(kBytes), ${size}};
}
")
# Only a changed source makes the program rebuild.
configure_file("${OUTPUT}.tmp" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.tmp")
