# Release archives made by CPack from the install rules, so that what a user
# unpacks is what `cmake --install` gives:
#   cmake --build BUILD --target package
# makes, in BUILD/archives, from a MinGW build sonalith-VERSION-windows-x64.zip,
# and from a Linux build sonalith-VERSION-linux-ARCH.tar.gz (both the install
# tree with the debug files beside the binaries) and the Debian packages, split
# as Debian splits a library:
#   libsonalith1       the shared library (Runtime)
#   libsonalith-dev    what a host builds with (Development, PkgConfigSystem)
#   sonalith           the tool (Tool)
#   libsonalith1-dbgsym, sonalith-dbgsym   their debug files under /usr/lib/debug
# SonalithCPackOptions.cmake picks each generator's components.
set(SONALITH_PACKAGE_MAINTAINER "Sonalith maintainers <maintainers@sonalith.invalid>"
    CACHE STRING "The Debian packages' Maintainer: a name and an address of the owner's")
set(SONALITH_PACKAGE_HOMEPAGE "" CACHE STRING "The Debian packages' Homepage, if any")

set(CPACK_PACKAGE_NAME sonalith)
set(CPACK_PACKAGE_VENDOR "Sonalith")
set(CPACK_PACKAGE_CONTACT "${SONALITH_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/archives)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/SonalithCPackOptions.cmake)
set(CPACK_SONALITH_DEB_PREFIX ${SONALITH_DEB_PREFIX})
# A folder of the tree is one entry of an archive, however many components
# put files in it.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME sonalith-${PROJECT_VERSION}-windows-x64)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_FILE_NAME sonalith-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_SOURCE_GENERATOR "")

include(CPackComponent)
# Debian: one package per component group; the library's dependencies from
# dpkg-shlibdeps, and a shlibs file that makes a host's package depend on this
# version or a later one.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SONALITH_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SONALITH_PACKAGE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE sonalith)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(same "(= ${PROJECT_VERSION})")
set(at_least "(>= ${PROJECT_VERSION})")
set(about "Sonalith reads XML audio tuning files, each describing one audio device,
and hands their contents to a host program as plain text through seven C
functions.")
# group: package name, section, components, dependencies, description
set(groups
  "runtime|libsonalith1|libs|Runtime||XML audio tuning file reader for host programs - shared library\n${about}\n.\nThis package holds the shared library."
  "dev|libsonalith-dev|libdevel|Development,PkgConfigSystem|libsonalith1 ${same}|XML audio tuning file reader for host programs - development files\n${about}\n.\nThis package holds what a host program is built with: the header, the\nlink to the library, the CMake and pkg-config packages, the README with\nan example host and tuning files, and the .NET binding's source."
  "tool|sonalith|utils|Tool|libsonalith1 ${at_least}|command-line tool for XML audio tuning files\n${about}\n.\nThe sonalith tool checks a tuning file, finds what parses but does not\nreach a host as meant (lint), shows the exact text a host receives (dump)\nand what a revision changes for it (diff), and serves editors (lsp).")
if(SONALITH_SEPARATE_DEBUG_INFO)
  list(APPEND groups
    "runtime-dbgsym|libsonalith1-dbgsym|debug|DebugSymbolsRuntime|libsonalith1 ${same}|debug symbols for libsonalith1"
    "tool-dbgsym|sonalith-dbgsym|debug|DebugSymbolsTool|sonalith ${same}|debug symbols for sonalith")
endif()
foreach(group IN LISTS groups)
  string(REPLACE "|" ";" fields "${group}")
  list(GET fields 0 id)
  list(GET fields 1 name)
  list(GET fields 2 section)
  list(GET fields 3 components)
  list(GET fields 4 depends)
  list(GET fields 5 description)
  string(REPLACE "," ";" components "${components}")
  string(TOUPPER ${id} ID)
  string(REPLACE "-" "_" ID ${ID})
  cpack_add_component_group(${ID})
  foreach(component IN LISTS components)
    cpack_add_component(${component} GROUP ${ID})
  endforeach()
  set(CPACK_DEBIAN_${ID}_PACKAGE_NAME ${name})
  set(CPACK_DEBIAN_${ID}_PACKAGE_SECTION ${section})
  set(CPACK_DEBIAN_${ID}_PACKAGE_DEPENDS "${depends}")
  set(CPACK_DEBIAN_${ID}_DESCRIPTION "${description}")
endforeach()
# The library's and the tool's own dependencies (libc6, libstdc++6, libgcc-s1).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_TOOL_PACKAGE_SHLIBDEPS ON)

include(CPack)
