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

# bke-<version>-windows-x86_64.zip: one folder bke-<version>/ with bke.exe
# (its symbols stripped), the font beside it, a short README.txt and the
# licences of what is built into it. scripts/release makes it through this
# target.
set(zip_name bke-${PROJECT_VERSION}-windows-x86_64.zip)
set(zip_stage ${CMAKE_BINARY_DIR}/zip)
set(zip_folder ${zip_stage}/bke-${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-README.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt
  @ONLY NEWLINE_STYLE WIN32)
file(GLOB sdl2_licence ${CMAKE_BINARY_DIR}/sdl2/debian/source/libsdl2-*/LICENSE.txt)
set(licences
  ${PROJECT_SOURCE_DIR}/LICENSE bke.txt
  ${PROJECT_SOURCE_DIR}/packaging/copyright copyright.txt
  ${sdl2_licence} SDL2.txt
  ${CMAKE_FIND_ROOT_PATH}/../share/doc/libz-mingw-w64-dev/copyright zlib.txt
  ${CMAKE_FIND_ROOT_PATH}/../share/doc/mingw-w64-x86-64-dev/copyright mingw-w64.txt)
set(copy_licences)
set(licence_files)
while(licences)
  list(POP_FRONT licences from to)
  list(APPEND licence_files ${from})
  list(APPEND copy_licences COMMAND ${CMAKE_COMMAND} -E copy ${from} ${zip_folder}/licences/${to})
endwhile()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${zip_name}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_folder}/licences
  COMMAND ${CMAKE_STRIP} -o ${zip_folder}/bke.exe $<TARGET_FILE:bke>
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/system.zfx ${zip_folder}/system.zfx
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${zip_folder}/README.txt
  ${copy_licences}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_stage}
          ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${zip_name} --format=zip
          "--mtime=2026-01-01 00:00:00 UTC" bke-${PROJECT_VERSION}
  DEPENDS bke ${PROJECT_SOURCE_DIR}/data/system.zfx ${CMAKE_CURRENT_BINARY_DIR}/README.txt
          ${licence_files}
  COMMENT "Making ${zip_name}"
  VERBATIM)
add_custom_target(bke_windows_zip DEPENDS ${CMAKE_BINARY_DIR}/${zip_name})
