# SPDX-License-Identifier: MIT
# Read by cpack for each package it makes (CPACK_PROJECT_CONFIG_FILE).
#
# A Debian package belongs under /usr (the desktop entry it carries then
# starts /usr/games/bke). Its dependencies come from dpkg-shlibdeps, which
# CPack reads the program's libraries with (and `file` to find the program):
# without them CPack would make a package that depends on nothing, whose game
# cannot start where SDL2 is not installed. So cpack stops instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
    message(FATAL_ERROR
      "bke: a Debian package installs under /usr, not ${CPACK_PACKAGING_INSTALL_PREFIX}. "
      "Make the package from a build configured for /usr (cmake --preset deb).")
  endif()
  find_program(BKE_DPKG_SHLIBDEPS dpkg-shlibdeps)
  find_program(BKE_FILE file)
  if(NOT BKE_DPKG_SHLIBDEPS OR NOT BKE_FILE)
    message(FATAL_ERROR
      "bke: a Debian package needs dpkg-shlibdeps and file to find its dependencies: "
      "install the Debian packages dpkg-dev and file (scripts/install-deps --deb).")
  endif()
endif()
