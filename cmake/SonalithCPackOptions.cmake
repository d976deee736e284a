# Read by cpack once for each generator (CPACK_PROJECT_CONFIG_FILE): the
# archives hold the install tree, as `cmake --install` gives it, with the debug
# files beside the binaries; the Debian packages are split by component group
# (SonalithPackaging.cmake), with the debug files under /usr/lib/debug and the
# pkg-config file that names /usr.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL Runtime Development PkgConfigSystem Tool DebugSymbolsRuntime
                           DebugSymbolsTool)
  set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CPACK_SONALITH_DEB_PREFIX})
  # Each package's description has its own first line, the synopsis; CPack
  # puts the project's summary before it unless that is left at its default.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_DEFAULT_PACKAGE_DESCRIPTION_SUMMARY}")
endif()
