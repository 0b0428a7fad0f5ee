# Read by CPack once for each generator: the installer is named for what it
# is, beside the zip's zorvik-<version>-win64.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "zorvik-${CPACK_PACKAGE_VERSION}-setup")
endif()
