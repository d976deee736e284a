# What `cmake --install` puts under the prefix: the header, the library, the
# tool, a CMake package (find_package(Sonalith) gives Sonalith::sonalith) and a
# pkg-config file, sonalith.pc. Both packages locate the prefix relative to
# their own place, so an installed tree can be moved.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SONALITH_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Sonalith)

install(TARGETS sonalith EXPORT SonalithTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/sonalith.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(WIN32)
  # Sonalith.dll goes to bin and libSonalith.dll.a to lib with the rule above;
  # hosts built with the Microsoft toolchain link Sonalith.lib, and those that
  # bind by ordinal or make their own import library need the .def.
  install(FILES ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/Sonalith.def
                ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/Sonalith.lib
          DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

# The installed tool finds the installed library beside it.
if(NOT WIN32 AND NOT APPLE)
  file(RELATIVE_PATH tool_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
  set_target_properties(sonalith_tool PROPERTIES INSTALL_RPATH "$ORIGIN/${tool_to_lib}")
endif()
install(TARGETS sonalith_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(EXPORT SonalithTargets NAMESPACE Sonalith:: DESTINATION ${SONALITH_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SonalithConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/SonalithConfig.cmake
  INSTALL_DESTINATION ${SONALITH_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/SonalithConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/SonalithConfig.cmake
              ${PROJECT_BINARY_DIR}/package/SonalithConfigVersion.cmake
        DESTINATION ${SONALITH_CMAKE_DIR})

# sonalith.pc: the prefix is found from the file's own directory.
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH pc_to_prefix /${pc_dir} /)
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
if(WIN32)
  set(SONALITH_LINK_NAME Sonalith)
else()
  set(SONALITH_LINK_NAME sonalith)
endif()
set(SONALITH_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/sonalith.pc.in ${PROJECT_BINARY_DIR}/package/sonalith.pc
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/sonalith.pc DESTINATION ${pc_dir})
