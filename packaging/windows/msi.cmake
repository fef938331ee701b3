# SPDX-License-Identifier: MIT
# Makes the MSI from trajectory.wxs with wixl, run as a build step:
#   cmake -DWIXL=... -DPYTHON=... -DWXS=... -DOUTPUT=... -DVERSION=... -DPRODUCT_CODE=...
#         -DPROGRAM=... -DLICENSE=... -DICON=... -DEPOCH=... [-DEARLIER_FILE=... -DEARLIER_GUID=...]
#         -P msi.cmake
# The package code, which must differ between packages that differ, is derived from everything the
# package is made of, so that the same inputs give the same package; msi_summary.py then puts it,
# and EPOCH as the package's times, into the summary information in place of wixl's random code
# and the time it ran.
foreach(input WXS PROGRAM LICENSE ICON EARLIER_FILE)
  if(DEFINED ${input} AND NOT "${${input}}" STREQUAL "")
    file(SHA256 ${${input}} hash)
    string(APPEND digest "${input}=${hash}\n")
  endif()
endforeach()
string(APPEND digest "VERSION=${VERSION}\nPRODUCT_CODE=${PRODUCT_CODE}\n")
string(REGEX REPLACE "[{}]" "" namespace "${PRODUCT_CODE}")
string(UUID package_code NAMESPACE ${namespace} NAME "${digest}" TYPE SHA1 UPPER)

# wixl takes the files by names relative to the folder it runs in: a scratch folder with copies
# of them, so that no path of this build is anywhere in the package either.
set(work ${OUTPUT}.files)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(COPY_FILE ${PROGRAM} ${work}/trajectory.exe)
file(COPY_FILE ${LICENSE} ${work}/LICENSE.txt)
file(COPY_FILE ${ICON} ${work}/trajectory.ico)
set(earlier -D EarlierFile=)
if(EARLIER_FILE)
  file(COPY_FILE ${EARLIER_FILE} ${work}/earlier.txt)
  set(earlier -D EarlierFile=earlier.txt -D EarlierGuid={${EARLIER_GUID}})
endif()
# The cabinet records each file's time, as a local time: EPOCH, in UTC.
file(GLOB files ${work}/*)
execute_process(COMMAND touch -d @${EPOCH} ${files} COMMAND_ERROR_IS_FATAL ANY)
set(ENV{TZ} UTC)
execute_process(
  COMMAND ${WIXL} -a x86 -D Version=${VERSION} -D ProductCode=${PRODUCT_CODE}
          -D PackageCode={${package_code}} -D Program=trajectory.exe -D License=LICENSE.txt
          -D Icon=trajectory.ico ${earlier} -o ${OUTPUT}.tmp ${WXS}
  WORKING_DIRECTORY ${work}
  RESULT_VARIABLE status ERROR_VARIABLE errors)
# wixl notes elements it leaves out on standard error; the package has none it needs.
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wixl failed (${status}): ${errors}")
endif()
execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/msi_summary.py ${OUTPUT}.tmp
                        {${package_code}} ${EPOCH}
                COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
file(REMOVE_RECURSE ${work})
