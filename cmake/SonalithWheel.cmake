# sonalith_python_wheel: the Python package as a wheel with this build's
# library inside (libsonalith.so.1 or Sonalith.dll), tagged for its platform
# by the package's own build backend, in BUILD/python/dist; installed (and so
# in the release archives) into share/sonalith/python, component Python.
# Needs a Python 3 interpreter on the build machine; without one there is no
# wheel.
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(STATUS "No Python 3: the archives hold no wheel")
  return()
endif()
set(_wheel_dir ${PROJECT_BINARY_DIR}/python)
if(WIN32)
  set(_wheel_library Sonalith.dll)
else()
  set(_wheel_library libsonalith.so.${PROJECT_VERSION_MAJOR})
endif()
file(GLOB _wheel_sources ${PROJECT_SOURCE_DIR}/bindings/python/sonalith/*.py
     ${PROJECT_SOURCE_DIR}/bindings/python/build_backend/*.py)
add_custom_command(
  OUTPUT ${_wheel_dir}/wheel.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_wheel_dir}/package ${_wheel_dir}/dist
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_wheel_dir}/package/sonalith ${_wheel_dir}/dist
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/bindings/python/build_backend
          ${_wheel_dir}/package/build_backend
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/bindings/python/sonalith/__init__.py
          ${PROJECT_SOURCE_DIR}/bindings/python/sonalith/_native.py
          ${PROJECT_SOURCE_DIR}/bindings/python/sonalith/py.typed ${_wheel_dir}/package/sonalith
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:sonalith>
          ${_wheel_dir}/package/sonalith/${_wheel_library}
  COMMAND ${Python3_EXECUTABLE} -B -c
          "import sys; sys.path.insert(0, sys.argv[2]); import sonalith_backend; sonalith_backend.build_wheel(sys.argv[1])"
          ${_wheel_dir}/dist ${_wheel_dir}/package/build_backend
  COMMAND ${CMAKE_COMMAND} -E touch ${_wheel_dir}/wheel.stamp
  DEPENDS sonalith ${_wheel_sources} ${PROJECT_SOURCE_DIR}/bindings/python/sonalith/py.typed
  COMMENT "Making the Python wheel with ${_wheel_library} inside"
  VERBATIM)
add_custom_target(sonalith_python_wheel ALL DEPENDS ${_wheel_dir}/wheel.stamp)
install(DIRECTORY ${_wheel_dir}/dist/ DESTINATION ${SONALITH_DATA_DIR}/python COMPONENT Python
        FILES_MATCHING PATTERN "*.whl")
