# SPDX-License-Identifier: MIT
# bke.exe: a program of the windows subsystem (no console window of its own;
# terminal_output_windows.cpp attaches to the console it was started from),
# with the game's icon, from packaging/icons, as its resource.
set_target_properties(bke PROPERTIES WIN32_EXECUTABLE ON)
enable_language(RC)
find_program(BKE_ICOTOOL icotool REQUIRED)  # Debian: icoutils
set(icon_sizes 16 24 32 48 64 256)
set(icon_pngs)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_pngs ${PROJECT_SOURCE_DIR}/packaging/icons/${size}.png)
endforeach()
# The 256-pixel picture stays a PNG inside the icon, as Windows takes it.
list(POP_BACK icon_pngs large_png)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/bke.ico
  COMMAND ${BKE_ICOTOOL} -c -o ${CMAKE_CURRENT_BINARY_DIR}/bke.ico ${icon_pngs} -r ${large_png}
  DEPENDS ${icon_pngs} ${large_png}
  COMMENT "Making bke.ico"
  VERBATIM)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/bke.rc CONTENT
"// Made by CMake: the icon that Explorer and the task bar show.
1 ICON \"${CMAKE_CURRENT_BINARY_DIR}/bke.ico\"
")
target_sources(bke PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/bke.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/bke.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/bke.ico)
