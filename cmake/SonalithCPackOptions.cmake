# Read by cpack once for each generator (CPACK_PROJECT_CONFIG_FILE): the
# archives hold the install tree with the debug files beside the binaries, the
# Debian packages put those under /usr/lib/debug, in a -dbgsym package.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL Sonalith DebugSymbols)
  set(CPACK_COMPONENTS_GROUPING IGNORE)
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CPACK_SONALITH_DEB_PREFIX})
else()
  set(CPACK_COMPONENTS_ALL Sonalith Debug)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
