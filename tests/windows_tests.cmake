# The cross build's tests, run through Wine (the toolchain's emulator): the layers' own tests
# that need no POSIX system, and the Windows platform's. GoogleTest is built here from
# Debian's sources with the cross compiler, since Debian packages no Windows build of it.
set(SURFACE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${SURFACE_GOOGLETEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest
  EXCLUDE_FROM_ALL)
include(GoogleTest)

add_executable(unit_tests ${PORTABLE_UNIT_TESTS}
  platform/windows/io/windows_errors_test.cpp
  platform/windows/io/windows_file_system_test.cpp
  platform/windows/keys/handle_key_source_test.cpp
  platform/windows/keys/pc_key_translation_test.cpp
  platform/windows/terminal/cp437_characters_test.cpp)
target_include_directories(unit_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# The synopsis test reads the README and the manual page.
target_compile_definitions(unit_tests PRIVATE SURFACE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(unit_tests PRIVATE
  editor command_line failure_report platform GTest::gtest_main)
target_link_options(unit_tests PRIVATE -static)
gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 120)

# The end-to-end tests of surface.exe are a Linux program (the pseudo-terminal and the
# emulator are Linux's), built by the Linux build; `./test --windows` names it.
set(SURFACE_WINE_E2E_TESTS "" CACHE FILEPATH "The Linux build's wine_e2e_tests")
if(SURFACE_WINE_E2E_TESTS)
  add_test(NAME WineConsoleEndToEnd COMMAND ${SURFACE_WINE_E2E_TESTS})
  set_tests_properties(WineConsoleEndToEnd PROPERTIES TIMEOUT 300 ENVIRONMENT
    "SURFACE_WINDOWS_BINARY=$<TARGET_FILE:surface>;SURFACE_WINE=${SURFACE_WINE};\
WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")
endif()
