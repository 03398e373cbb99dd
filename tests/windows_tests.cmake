# The cross build's tests, run through Wine (the toolchain's emulator): the layers' own tests
# that need no POSIX system, and the Windows platform's. GoogleTest is built here from
# Debian's sources with the cross compiler, since Debian packages no Windows build of it.
set(SURFACE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${SURFACE_GOOGLETEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest
  EXCLUDE_FROM_ALL)
include(GoogleTest)

add_executable(unit_tests
  command_line/arguments_test.cpp
  command_line/load_command_test.cpp
  command_line/synopsis_test.cpp
  command_line/table_dump_test.cpp
  console/keyboard_test.cpp
  console/number_reader_test.cpp
  console/number_text_test.cpp
  console/text_screen_test.cpp
  platform/render/cp437_glyphs_test.cpp
  platform/windows/io/windows_file_system_test.cpp
  platform/windows/keys/pc_key_translation_test.cpp
  platform/windows/terminal/cp437_characters_test.cpp
  runtime/diagnostic_line_test.cpp
  runtime/failure_report_test.cpp
  runtime/numbers_test.cpp
  runtime/printable_text_test.cpp
  surface_data/listing_reader_test.cpp
  surface_data/surface_table_errors_test.cpp
  surface_data/surface_table_name_test.cpp
  surface_data/table_geometry_test.cpp)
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
