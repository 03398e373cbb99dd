# `cpack -G ZIP` from a release build: surface-<version>-win64.zip, holding surface.exe, the
# README and the licence, the Windows habit of one folder to unpack anywhere.
install(TARGETS surface RUNTIME DESTINATION .)
install(FILES README.md LICENSE DESTINATION .)
set(CPACK_PACKAGE_FILE_NAME surface-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
