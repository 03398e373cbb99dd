# The Windows platform: the wait, the session and the files; the console and its display; the
# keys. The glyphs come from the renderer's table.
surface_layer(platform_io FOLDER platform/windows/io
  SOURCES console_session.cpp console_wait.cpp handle_stream.cpp standard_streams.cpp
    windows_errors.cpp windows_file_system.cpp windows_input_file.cpp
  HEADERS console_session.h console_wait.h handle_stream.h standard_streams.h windows_errors.h
    windows_file_system.h windows_input_file.h
  USES surface_data_ports failure_report_ports runtime_core)
surface_layer(platform_render FOLDER platform/render
  SOURCES cp437_glyphs.cpp
  HEADERS cp437_glyphs.h)
surface_layer(platform_terminal FOLDER platform/windows/terminal
  SOURCES console.cpp console_display.cpp cp437_characters.cpp
  HEADERS console.h console_display.h cp437_characters.h
  USES platform_render platform_io console_ports)
surface_layer(platform_keys FOLDER platform/windows/keys
  SOURCES console_key_source.cpp handle_key_source.cpp pc_key_translation.cpp
  HEADERS console_key_source.h handle_key_source.h pc_key_translation.h
  USES platform_terminal platform_io console_ports runtime_core)
add_library(platform INTERFACE)
target_link_libraries(platform INTERFACE platform_io platform_render platform_terminal platform_keys)
