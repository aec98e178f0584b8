# SPDX-License-Identifier: MIT
# Run by `cmake --install` (packaging/CMakeLists.txt): installs the desktop
# entry with the program's place under the prefix of this install, so that
# `cmake --install --prefix ~/.local` gives an entry that starts the game it
# installed, wherever the prefix lies and whether or not its games folder is
# on PATH. Reads:
#   BKE_ENTRY_SOURCE       packaging/bke.desktop, with @BKE_EXEC@ and @BKE_TRYEXEC@
#   BKE_ENTRY_WORK         a folder of the build tree for the written entry
#   BKE_PROGRAM_IN_PREFIX  the program's path under the prefix (games/bke)
#   BKE_ENTRY_DESTINATION  the entry's folder under the prefix (share/applications)
set(program "${CMAKE_INSTALL_PREFIX}/${BKE_PROGRAM_IN_PREFIX}")
if(program MATCHES "[\n\r\t]")
  message(FATAL_ERROR "bke: a desktop entry cannot name a program whose path holds a line break or a tab: ${program}")
endif()

# The desktop entry format: a path with anything but the plainest characters
# is quoted, with \ " ` and $ escaped inside the quotes; then, as the value
# is a string, each \ is doubled, and % (a field code) is written %%.
set(exec "${program}")
if(NOT exec MATCHES "^[A-Za-z0-9_/.+,=@-]+$")
  string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" tryexec "${program}")

set(BKE_EXEC "${exec}")
set(BKE_TRYEXEC "${tryexec}")
# One folder for each place installed to, so that two installs of one build
# at once do not write the same file.
string(MD5 place "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
get_filename_component(entry_name "${BKE_ENTRY_SOURCE}" NAME)
set(entry "${BKE_ENTRY_WORK}/${place}/${entry_name}")
configure_file("${BKE_ENTRY_SOURCE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${BKE_ENTRY_DESTINATION}" TYPE FILE FILES "${entry}")
