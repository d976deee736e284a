# sonalith_toml: toml++ (Debian's libtomlplusplus-dev) for lint's config file,
# used header-only so that the tool needs no library of it at run time. A
# cross build sees a directory of the build tree that holds nothing but a
# link to the toml++ headers, as SonalithJson.cmake does for nlohmann-json.
if(TARGET sonalith_toml)
  return()
endif()
add_library(sonalith_toml INTERFACE)
target_compile_definitions(sonalith_toml INTERFACE TOML_HEADER_ONLY=1 TOML_EXCEPTIONS=1)
if(CMAKE_CROSSCOMPILING)
  find_path(SONALITH_TOML_INCLUDE toml++/toml.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
            DOC "The directory that holds toml++/toml.h (Debian: libtomlplusplus-dev)")
  if(NOT SONALITH_TOML_INCLUDE)
    message(FATAL_ERROR "toml++/toml.h not found (Debian: apt-get install libtomlplusplus-dev)")
  endif()
  set(_toml_include ${PROJECT_BINARY_DIR}/toml-include)
  file(MAKE_DIRECTORY ${_toml_include})
  file(CREATE_LINK ${SONALITH_TOML_INCLUDE}/toml++ ${_toml_include}/toml++ SYMBOLIC)
  target_include_directories(sonalith_toml SYSTEM INTERFACE ${_toml_include})
else()
  find_package(tomlplusplus 3 REQUIRED)
  get_target_property(_toml_include tomlplusplus::tomlplusplus INTERFACE_INCLUDE_DIRECTORIES)
  target_include_directories(sonalith_toml SYSTEM INTERFACE ${_toml_include})
endif()
