# sonalith_toml: toml++ (Debian's libtomlplusplus-dev) for lint's config file,
# used header-only so that the tool needs no library of it at run time; a
# cross build takes the host's headers as SonalithHostHeaders.cmake says.
if(TARGET sonalith_toml)
  return()
endif()
add_library(sonalith_toml INTERFACE)
target_compile_definitions(sonalith_toml INTERFACE TOML_HEADER_ONLY=1 TOML_EXCEPTIONS=1)
if(CMAKE_CROSSCOMPILING)
  include(SonalithHostHeaders)
  sonalith_host_headers(sonalith_toml toml++/toml.h toml++ libtomlplusplus-dev)
else()
  find_package(tomlplusplus 3 REQUIRED)
  get_target_property(_toml_include tomlplusplus::tomlplusplus INTERFACE_INCLUDE_DIRECTORIES)
  target_include_directories(sonalith_toml SYSTEM INTERFACE ${_toml_include})
endif()
