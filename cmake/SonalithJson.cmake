# sonalith_json: nlohmann-json (Debian's nlohmann-json3-dev, headers only) for
# the tool's --json output. A cross build cannot take the host's /usr/include
# whole, whose C library headers would stand in for MinGW's; it sees a
# directory of the build tree that holds nothing but a link to the nlohmann
# headers.
if(TARGET sonalith_json)
  return()
endif()
add_library(sonalith_json INTERFACE)
if(CMAKE_CROSSCOMPILING)
  find_path(SONALITH_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
            DOC "The directory that holds nlohmann/json.hpp (Debian: nlohmann-json3-dev)")
  if(NOT SONALITH_NLOHMANN_INCLUDE)
    message(FATAL_ERROR "nlohmann/json.hpp not found (Debian: apt-get install nlohmann-json3-dev)")
  endif()
  set(_json_include ${PROJECT_BINARY_DIR}/json-include)
  file(MAKE_DIRECTORY ${_json_include})
  file(CREATE_LINK ${SONALITH_NLOHMANN_INCLUDE}/nlohmann ${_json_include}/nlohmann SYMBOLIC)
  target_include_directories(sonalith_json SYSTEM INTERFACE ${_json_include})
else()
  find_package(nlohmann_json 3.2 REQUIRED)
  target_link_libraries(sonalith_json INTERFACE nlohmann_json::nlohmann_json)
endif()
