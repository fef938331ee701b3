# SPDX-License-Identifier: MIT
# Copies the staged files into the folder that the packages are made from, with the modes and the
# time that every build gives them, whatever its umask and clock:
#   cmake -DFROM=<stage> -DTO=<folder> -DEPOCH=<seconds since 1970> -DSTAMP=<file> -P pin.cmake
# The .zip, the setup program and the MSI record each file's time (and the .zip its mode too).
file(REMOVE_RECURSE ${TO})
file(MAKE_DIRECTORY ${TO})
file(COPY ${FROM}/trajectory.exe DESTINATION ${TO}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                      WORLD_EXECUTE)
file(COPY ${FROM}/LICENSE.txt ${FROM}/README.txt DESTINATION ${TO}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND touch -d @${EPOCH} ${TO}/trajectory.exe ${TO}/LICENSE.txt ${TO}/README.txt
                COMMAND_ERROR_IS_FATAL ANY)
file(TOUCH ${STAMP})
