# Release archives made by CPack from the install rules, so that what a user
# unpacks is what `cmake --install` gives:
#   cmake --build BUILD --target package
# makes, in BUILD/archives, from a MinGW build sonalith-VERSION-windows-x64.zip,
# and from a Linux build sonalith-VERSION-linux-ARCH.tar.gz (both the install
# tree with the debug files beside the binaries) and the Debian packages
# sonalith_VERSION_ARCH.deb and sonalith-dbgsym_VERSION_ARCH.deb (the debug
# files under /usr/lib/debug). SonalithCPackOptions.cmake picks each
# generator's components.
set(CPACK_PACKAGE_NAME sonalith)
set(CPACK_PACKAGE_VENDOR "Sonalith")
set(CPACK_PACKAGE_CONTACT "Sonalith developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "A library that reads XML audio tuning files and hands their contents to a host program as plain text through seven C functions, with its header, CMake and pkg-config packages, and the sonalith tool, which shows what a host receives.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/archives)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/SonalithCPackOptions.cmake)
set(CPACK_SONALITH_DEB_PREFIX ${SONALITH_DEB_PREFIX})

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME sonalith-${PROJECT_VERSION}-windows-x64)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_FILE_NAME sonalith-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_SOURCE_GENERATOR "")

# Archives: one file holding the components the options file names.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)

# Debian: one package per component; dependencies from dpkg-shlibdeps, and a
# shlibs file of its own, so that packages built against it depend on it.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_SONALITH_PACKAGE_NAME sonalith)
set(CPACK_DEBIAN_SONALITH_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_DEBUGSYMBOLS_PACKAGE_NAME sonalith-dbgsym)
set(CPACK_DEBIAN_DEBUGSYMBOLS_PACKAGE_SECTION debug)
set(CPACK_DEBIAN_DEBUGSYMBOLS_PACKAGE_DEPENDS "sonalith (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEBUGSYMBOLS_DESCRIPTION "Debug symbols of the Sonalith library and tool")

include(CPack)
