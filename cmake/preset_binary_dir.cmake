# Prints the build directory of a configure preset of CMakePresets.json, so that the scripts
# that build with the presets take the directory from there too. Every configure preset names
# its own binaryDir.
# Usage: cmake -DPRESET=NAME -P cmake/preset_binary_dir.cmake
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
file(READ "${root}/CMakePresets.json" presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON name GET "${presets}" configurePresets ${index} name)
  if(name STREQUAL PRESET)
    string(JSON directory GET "${presets}" configurePresets ${index} binaryDir)
    string(REPLACE "\${sourceDir}" "${root}" directory "${directory}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${directory}")
    return()
  endif()
endforeach()
message(FATAL_ERROR "CMakePresets.json has no configure preset \"${PRESET}\"")
