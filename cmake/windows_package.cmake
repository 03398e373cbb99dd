# `cpack -G ZIP` from a release build: surface-<version>-win64.zip, one folder to unpack
# anywhere, as Windows programs come: surface.exe, the README with the pictures it shows, and
# as text files Notepad reads (CRLF line ends) the licence and the manual page, which Windows
# has no reader for. The manual is rendered from surface.1 at build time, so it has one source.
find_program(SURFACE_GROFF groff REQUIRED)
set(text_manual ${CMAKE_CURRENT_BINARY_DIR}/surface.txt)
set(text_licence ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
set(crlf_script ${CMAKE_SOURCE_DIR}/cmake/crlf_text.cmake)
# Plain ASCII without hyphenation or overstriking, so that cmd's `type` shows it as well.
add_custom_command(OUTPUT ${text_manual}
  COMMAND ${SURFACE_GROFF} -man -Tascii -P-cbou -rHY=0 ${CMAKE_SOURCE_DIR}/surface.1
    > ${text_manual}.lf
  COMMAND ${CMAKE_COMMAND} -DINPUT=${text_manual}.lf -DOUTPUT=${text_manual} -P ${crlf_script}
  DEPENDS ${CMAKE_SOURCE_DIR}/surface.1 ${crlf_script} VERBATIM)
add_custom_command(OUTPUT ${text_licence}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/LICENSE -DOUTPUT=${text_licence}
    -P ${crlf_script}
  DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE ${crlf_script} VERBATIM)
add_custom_target(windows_documents ALL DEPENDS ${text_manual} ${text_licence})

install(TARGETS surface RUNTIME DESTINATION .)
install(FILES README.md ${text_licence} ${text_manual} DESTINATION .)
file(GLOB readme_pictures ${CMAKE_SOURCE_DIR}/docs/*.svg)
install(FILES ${readme_pictures} DESTINATION docs)
set(CPACK_PACKAGE_FILE_NAME surface-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
