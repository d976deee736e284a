# sonalith_json: nlohmann-json (Debian's nlohmann-json3-dev, headers only) for
# the tool's --json output; a cross build takes the host's headers as
# SonalithHostHeaders.cmake says.
if(TARGET sonalith_json)
  return()
endif()
add_library(sonalith_json INTERFACE)
if(CMAKE_CROSSCOMPILING)
  include(SonalithHostHeaders)
  sonalith_host_headers(sonalith_json nlohmann/json.hpp nlohmann nlohmann-json3-dev)
else()
  find_package(nlohmann_json 3.2 REQUIRED)
  target_link_libraries(sonalith_json INTERFACE nlohmann_json::nlohmann_json)
endif()
