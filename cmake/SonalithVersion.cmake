# The project's version, read from the public header, where a host tests it at
# compile time: SONALITH_VERSION_MAJOR, _MINOR and _PATCH, whole numbers, and
# SONALITH_VERSION_STRING, which must spell them as MAJOR.MINOR.PATCH. Included
# before project(), whose VERSION it gives in SONALITH_HEADER_VERSION; an edit
# of the header configures the build again.
get_filename_component(_sonalith_header ${CMAKE_CURRENT_LIST_DIR}/../include/sonalith.h ABSOLUTE)
file(STRINGS ${_sonalith_header} _sonalith_lines REGEX "^#define[ \t]+SONALITH_VERSION_")
foreach(_sonalith_line IN LISTS _sonalith_lines)
  if(_sonalith_line MATCHES
     "^#define[ \t]+SONALITH_VERSION_(MAJOR|MINOR|PATCH)[ \t]+(0|[1-9][0-9]*)[ \t]*$")
    set(_sonalith_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  elseif(_sonalith_line MATCHES "^#define[ \t]+SONALITH_VERSION_STRING[ \t]+\"([^\"]*)\"[ \t]*$")
    set(_sonalith_STRING "${CMAKE_MATCH_1}")
  endif()
endforeach()
set(SONALITH_HEADER_VERSION "${_sonalith_MAJOR}.${_sonalith_MINOR}.${_sonalith_PATCH}")
if(NOT DEFINED _sonalith_MAJOR OR NOT DEFINED _sonalith_MINOR OR NOT DEFINED _sonalith_PATCH
   OR NOT "${_sonalith_STRING}" STREQUAL "${SONALITH_HEADER_VERSION}")
  message(FATAL_ERROR "include/sonalith.h: the version macros do not agree (read "
                      "${SONALITH_HEADER_VERSION} and \"${_sonalith_STRING}\"); it must define "
                      "SONALITH_VERSION_MAJOR, _MINOR and _PATCH as whole numbers and "
                      "SONALITH_VERSION_STRING as \"MAJOR.MINOR.PATCH\"")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_sonalith_header})
unset(_sonalith_header)
unset(_sonalith_lines)
unset(_sonalith_line)
foreach(_sonalith_part MAJOR MINOR PATCH STRING)
  unset(_sonalith_${_sonalith_part})
endforeach()
unset(_sonalith_part)
