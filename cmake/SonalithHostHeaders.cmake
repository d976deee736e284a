# sonalith_host_headers(TARGET HEADER DIRECTORY PACKAGE): makes the interface
# target TARGET see the host's copy of a header-only library, found by HEADER
# ("toml++/toml.h") under /usr/include. A cross build cannot take the host's
# /usr/include whole, whose C library headers would stand in for MinGW's: it
# sees a directory of the build tree that holds nothing but a link to the
# library's DIRECTORY ("toml++"). PACKAGE names the Debian package to install.
function(sonalith_host_headers target header directory package)
  string(MAKE_C_IDENTIFIER "SONALITH_INCLUDE_${directory}" variable)
  find_path(${variable} ${header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
            DOC "The directory that holds ${header} (Debian: ${package})")
  if(NOT ${variable})
    message(FATAL_ERROR "${header} not found (Debian: apt-get install ${package})")
  endif()
  set(include ${PROJECT_BINARY_DIR}/${target}-include)
  file(MAKE_DIRECTORY ${include})
  file(CREATE_LINK ${${variable}}/${directory} ${include}/${directory} SYMBOLIC)
  target_include_directories(${target} SYSTEM INTERFACE ${include})
endfunction()
