# sonalith_version_resource(TARGET DESCRIPTION): gives the Windows binary of
# TARGET (a DLL or a program) its version resource: the project's version, the
# file's name and DESCRIPTION, and the owner's company name and copyright
# notice, each set by one cache variable and empty until the owner sets it.
set(SONALITH_COMPANY_NAME "" CACHE STRING "CompanyName of the Windows version resources")
set(SONALITH_LEGAL_COPYRIGHT "" CACHE STRING "LegalCopyright of the Windows version resources")

function(sonalith_version_resource target description)
  get_target_property(type ${target} TYPE)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  if(type STREQUAL "SHARED_LIBRARY")
    set(SONALITH_RC_FILETYPE VFT_DLL)
    set(SONALITH_RC_FILE_NAME ${name}.dll)
  else()
    set(SONALITH_RC_FILETYPE VFT_APP)
    set(SONALITH_RC_FILE_NAME ${name}.exe)
  endif()
  set(SONALITH_RC_INTERNAL_NAME ${name})
  # A resource script's string doubles its quotes.
  foreach(field DESCRIPTION:description COMPANY:SONALITH_COMPANY_NAME
                COPYRIGHT:SONALITH_LEGAL_COPYRIGHT)
    string(REPLACE ":" ";" field ${field})
    list(GET field 0 key)
    list(GET field 1 variable)
    string(REPLACE "\"" "\"\"" SONALITH_RC_${key} "${${variable}}")
  endforeach()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/SonalithVersion.rc.in ${script} @ONLY)
  target_sources(${target} PRIVATE ${script})
endfunction()
