# SPDX-License-Identifier: MIT
# Read by cpack for each package it makes (CPACK_PROJECT_CONFIG_FILE).
#
# The program finds its font through the data directory compiled into it. A
# package that puts the font anywhere else would install a game without its
# texts, so cpack stops here instead; and a Debian package belongs under /usr.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(packaged_datadir "${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_BKE_DATADIR_IN_PREFIX}")
  if(NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr" OR
     NOT packaged_datadir STREQUAL CPACK_BKE_DATADIR)
    message(FATAL_ERROR
      "bke: a Debian package installs under /usr, and this build's bke looks for its "
      "font in ${CPACK_BKE_DATADIR} (the package would put it into ${packaged_datadir}). "
      "Make the package from a build configured with -DCMAKE_INSTALL_PREFIX=/usr.")
  endif()
endif()
