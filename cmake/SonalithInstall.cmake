# What `cmake --install` puts under the prefix (SONALITH_INSTALL): the header,
# the library, the tool, a CMake package (find_package(Sonalith) gives
# Sonalith::sonalith) and a pkg-config file, sonalith.pc, the README, and the
# debug information beside each binary. Both packages locate the prefix
# relative to their own place, so an installed tree can be moved.
#
# Components, for the release archives (SonalithPackaging): Sonalith is all of
# that but the debug information; Debug the debug files beside the binaries;
# DebugSymbols, installed only when asked for by name, the same files where
# the debugger looks for those of a system package, under lib/debug of the
# Debian package's prefix.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SONALITH_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Sonalith)
set(SONALITH_DEB_PREFIX /usr)
# Generated files of the packages; not "package", which would stand for the
# target of that name in a Makefile build.
set(package_files ${PROJECT_BINARY_DIR}/package-files)

install(TARGETS sonalith EXPORT SonalithTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Sonalith
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Sonalith
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Sonalith)
install(FILES ${PROJECT_SOURCE_DIR}/include/sonalith.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT Sonalith)
install(FILES ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/sonalith COMPONENT Sonalith)
if(MINGW)
  # Sonalith.dll goes to bin and libSonalith.dll.a to lib with the rule above;
  # hosts built with the Microsoft toolchain link Sonalith.lib, and those that
  # bind by ordinal or make their own import library need the .def.
  install(FILES ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/Sonalith.def
                ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/Sonalith.lib
          DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Sonalith)
elseif(WIN32)
  # An MSVC-style build: the rule above installs the linker's Sonalith.lib.
  install(FILES ${PROJECT_SOURCE_DIR}/api/sonalith.def DESTINATION ${CMAKE_INSTALL_LIBDIR}
          RENAME Sonalith.def COMPONENT Sonalith)
endif()

if(TARGET sonalith_tool)
  # The installed tool finds the installed library beside it.
  if(NOT WIN32 AND NOT APPLE)
    file(RELATIVE_PATH tool_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
    set_target_properties(sonalith_tool PROPERTIES INSTALL_RPATH "$ORIGIN/${tool_to_lib}")
  endif()
  install(TARGETS sonalith_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Sonalith)
endif()

if(SONALITH_SEPARATE_DEBUG_INFO)
  foreach(target sonalith sonalith_tool)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" AND NOT WIN32)
      set(destination ${CMAKE_INSTALL_LIBDIR})
    else()
      set(destination ${CMAKE_INSTALL_BINDIR})
    endif()
    install(FILES $<TARGET_FILE:${target}>.debug DESTINATION ${destination} COMPONENT Debug)
    if(NOT WIN32)
      install(FILES $<TARGET_FILE:${target}>.debug
              DESTINATION ${CMAKE_INSTALL_LIBDIR}/debug${SONALITH_DEB_PREFIX}/${destination}
              COMPONENT DebugSymbols EXCLUDE_FROM_ALL)
    endif()
  endforeach()
endif()

install(EXPORT SonalithTargets NAMESPACE Sonalith:: DESTINATION ${SONALITH_CMAKE_DIR}
        COMPONENT Sonalith)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SonalithConfig.cmake.in
  ${package_files}/SonalithConfig.cmake
  INSTALL_DESTINATION ${SONALITH_CMAKE_DIR})
write_basic_package_version_file(${package_files}/SonalithConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${package_files}/SonalithConfig.cmake ${package_files}/SonalithConfigVersion.cmake
        DESTINATION ${SONALITH_CMAKE_DIR} COMPONENT Sonalith)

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
configure_file(${PROJECT_SOURCE_DIR}/cmake/sonalith.pc.in ${package_files}/sonalith.pc @ONLY)
install(FILES ${package_files}/sonalith.pc DESTINATION ${pc_dir} COMPONENT Sonalith)
