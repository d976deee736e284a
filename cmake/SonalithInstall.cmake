# What `cmake --install` puts under the prefix (SONALITH_INSTALL): the header,
# the library, the tool, a CMake package (find_package(Sonalith) gives
# Sonalith::sonalith) and a pkg-config file, sonalith.pc, the README with the
# examples it names, the .NET binding's source file and the Python package,
# and the debug information beside each binary. Both packages locate the
# prefix relative to their own place, so an installed tree can be moved.
#
# Components, for the release archives and the Debian packages
# (SonalithPackaging):
#   Runtime       the shared library (libsonalith.so.1, Sonalith.dll)
#   Development   the header, the link-time files (libsonalith.so, the import
#                 libraries, the .def), the CMake and pkg-config packages, the
#                 README, the examples and the .NET binding's source
#   Python        the Python wheel with the library inside (the archives)
#   PkgConfig     sonalith.pc, which finds the prefix from its own place
#   Tool          the sonalith tool
#   Debug         the debug files beside the binaries (the archives), and
#                 Sonalith.pdb beside Sonalith.dll
# and, installed only when asked for by name, for the Debian packages:
#   PkgConfigSystem        sonalith.pc naming the prefix itself (/usr)
#   DebugSymbolsRuntime,   the debug files where the debugger looks for those
#   DebugSymbolsTool       of a system package, under lib/debug of the prefix
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SONALITH_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Sonalith)
set(SONALITH_DEB_PREFIX /usr)
set(SONALITH_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/sonalith)
set(SONALITH_DATA_DIR ${CMAKE_INSTALL_DATAROOTDIR}/sonalith)
# Generated files of the packages; not "package", which would stand for the
# target of that name in a Makefile build.
set(package_files ${PROJECT_BINARY_DIR}/package-files)

install(TARGETS sonalith EXPORT SonalithTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
install(FILES ${PROJECT_SOURCE_DIR}/include/sonalith.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT Development)
if(MINGW)
  # Sonalith.dll goes to bin and libSonalith.dll.a to lib with the rule above;
  # hosts built with the Microsoft toolchain link Sonalith.lib, and those that
  # bind by ordinal or make their own import library need the .def.
  install(FILES ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/Sonalith.def
                ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/Sonalith.lib
          DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
elseif(WIN32)
  # An MSVC-style build: the rule above installs the linker's Sonalith.lib.
  install(FILES ${PROJECT_SOURCE_DIR}/api/sonalith.def DESTINATION ${CMAKE_INSTALL_LIBDIR}
          RENAME Sonalith.def COMPONENT Development)
endif()

# What the README points a host programmer to, each file where the
# installed README's links find it (SonalithReadme.cmake rewrites them).
set(SONALITH_INSTALLED_SOURCES
  "include/sonalith.h=${CMAKE_INSTALL_INCLUDEDIR}/sonalith.h"
  "README.md=${SONALITH_DOC_DIR}/README.md"
  "bindings/dotnet/Sonalith.cs=${SONALITH_DATA_DIR}/dotnet/Sonalith.cs")
foreach(example host.c tuning.xml draft.xml draft-revised.xml)
  list(APPEND SONALITH_INSTALLED_SOURCES
       "examples/${example}=${SONALITH_DOC_DIR}/examples/${example}")
  install(FILES ${PROJECT_SOURCE_DIR}/examples/${example}
          DESTINATION ${SONALITH_DOC_DIR}/examples COMPONENT Development)
endforeach()
include(SonalithReadme)
sonalith_installed_readme(${PROJECT_SOURCE_DIR}/README.md ${package_files}/README.md
                          ${SONALITH_DOC_DIR})
install(FILES ${package_files}/README.md DESTINATION ${SONALITH_DOC_DIR} COMPONENT Development)
install(FILES ${PROJECT_SOURCE_DIR}/bindings/dotnet/Sonalith.cs
        DESTINATION ${SONALITH_DATA_DIR}/dotnet COMPONENT Development)
include(SonalithWheel)

if(TARGET sonalith_tool)
  # The installed tool finds the installed library beside it.
  if(NOT WIN32 AND NOT APPLE)
    file(RELATIVE_PATH tool_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
    set_target_properties(sonalith_tool PROPERTIES INSTALL_RPATH "$ORIGIN/${tool_to_lib}")
  endif()
  install(TARGETS sonalith_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Tool)
endif()

if(SONALITH_SEPARATE_DEBUG_INFO)
  foreach(target_component sonalith:Runtime sonalith_tool:Tool)
    string(REPLACE ":" ";" target_component ${target_component})
    list(GET target_component 0 target)
    list(GET target_component 1 component)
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
              COMPONENT DebugSymbols${component} EXCLUDE_FROM_ALL)
    endif()
  endforeach()
endif()

if(SONALITH_DLL_PDB)
  # The PDB, which Windows debuggers find beside the DLL.
  install(FILES $<TARGET_FILE_DIR:sonalith>/Sonalith.pdb DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT Debug)
endif()

install(EXPORT SonalithTargets NAMESPACE Sonalith:: DESTINATION ${SONALITH_CMAKE_DIR}
        COMPONENT Development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SonalithConfig.cmake.in
  ${package_files}/SonalithConfig.cmake
  INSTALL_DESTINATION ${SONALITH_CMAKE_DIR})
write_basic_package_version_file(${package_files}/SonalithConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${package_files}/SonalithConfig.cmake ${package_files}/SonalithConfigVersion.cmake
        DESTINATION ${SONALITH_CMAKE_DIR} COMPONENT Development)

# sonalith.pc: in an archive or a prefix of the user's choice the prefix is
# found from the file's own directory; the Debian package's names /usr, so
# that the flags hold no "lib/pkgconfig/../..".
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
install(FILES ${package_files}/sonalith.pc DESTINATION ${pc_dir} COMPONENT PkgConfig)
if(NOT WIN32)
  set(SONALITH_PC_PREFIX ${SONALITH_DEB_PREFIX})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/sonalith.pc.in ${package_files}/system/sonalith.pc
                 @ONLY)
  install(FILES ${package_files}/system/sonalith.pc DESTINATION ${pc_dir}
          COMPONENT PkgConfigSystem EXCLUDE_FROM_ALL)
endif()
