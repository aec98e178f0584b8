# SPDX-License-Identifier: MIT
# Run by the target bke_tarball (cmake -P): installs the component game of the
# build BUILD, stripped, into STAGE/NAME and packs that folder into OUT, a
# .tar.gz whose entries belong to root and come in the order of their names.
#   cmake -DBUILD=... -DSTAGE=... -DNAME=... -DOUT=... -DTAR=... -DGZIP=... -P make_tarball.cmake
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${STAGE}/${NAME}"
                        --component game --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${TAR}" --sort=name --owner=0 --group=0 --numeric-owner -cf - "${NAME}"
                COMMAND "${GZIP}" -9 -n
                WORKING_DIRECTORY "${STAGE}" OUTPUT_FILE "${OUT}" COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "bke: made ${OUT}")
