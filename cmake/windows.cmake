# SPDX-License-Identifier: MIT
# What the Windows build (the windows preset, cmake/mingw-w64.cmake) adds:
# one static bke.exe, and SDL2 built for it from Debian's source package,
# inside the build tree, once.

# A file with a Windows twin beside it (name_windows.cpp for name.cpp) is
# listed as name${BKE_TWIN}.cpp: the twin is built here, the file elsewhere.
set(BKE_TWIN _windows)

# Windows' own headers without the parts and the macros the game has no use for.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
# No DLL beside the program: the C and C++ runtimes and winpthreads go in.
add_link_options(-static -static-libgcc -static-libstdc++)
set(ZLIB_USE_STATIC_LIBS ON)

# SDL2 from Debian's source package, fetched (cmake/fetch-debian-source) and
# built as a static library into build/windows/sdl2 at the first configure;
# a later configure finds it there.
set(sdl2_work ${CMAKE_BINARY_DIR}/sdl2)
set(sdl2_prefix ${sdl2_work}/install)
if(NOT EXISTS ${sdl2_prefix}/lib/cmake/SDL2/SDL2Config.cmake)
  file(GLOB sdl2_source LIST_DIRECTORIES true ${sdl2_work}/debian/source/libsdl2-*)
  if(NOT sdl2_source)
    message(STATUS "Fetching Debian's source package of SDL2")
    execute_process(
      COMMAND ${CMAKE_CURRENT_LIST_DIR}/fetch-debian-source libsdl2 ${sdl2_work}/debian
      RESULT_VARIABLE fetched)
    if(NOT fetched EQUAL 0)
      message(FATAL_ERROR "cannot fetch Debian's source package of SDL2 (apt-get source libsdl2)")
    endif()
    file(GLOB sdl2_source LIST_DIRECTORIES true ${sdl2_work}/debian/source/libsdl2-*)
  endif()
  set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  if(NOT jobs)
    set(jobs 8)
  endif()
  message(STATUS "Building SDL2 for Windows from ${sdl2_source}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${sdl2_source} -B ${sdl2_work}/build -G ${CMAKE_GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=${sdl2_prefix}
            -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    OUTPUT_QUIET RESULT_VARIABLE configured)
  if(configured EQUAL 0)
    execute_process(
      COMMAND ${CMAKE_COMMAND} --build ${sdl2_work}/build --parallel ${jobs} --target install
      OUTPUT_QUIET RESULT_VARIABLE built)
  endif()
  if(NOT configured EQUAL 0 OR NOT built EQUAL 0)
    message(FATAL_ERROR "cannot build SDL2 for Windows: see ${sdl2_work}/build")
  endif()
endif()

find_package(SDL2 REQUIRED CONFIG PATHS ${sdl2_prefix} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
# The host links SDL2::SDL2, the name of the shared library elsewhere.
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  target_link_libraries(SDL2::SDL2 INTERFACE SDL2::SDL2-static)
endif()

# Debian's googletest is built for Linux; its sources (/usr/src/googletest)
# are built here for the test programs, which ctest runs under Wine
# (cmake/wine-run).
if(BKE_TESTS)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Wine's prefix lies in the build tree, made at the first test run.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine)
endif()
