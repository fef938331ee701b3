# SPDX-License-Identifier: MIT
# Writes the page's service worker for the release in FOLDER:
#
#     cmake -DTEMPLATE=sw.js.in -DFOLDER=build/web -DFILES=a,b,c -DOUTPUT=sw.js -P ServiceWorker.cmake
#
# FILES are the release's files in FOLDER, the page first. The release's name is the first 16
# hexadecimal digits of a SHA-256 over each file's own SHA-256 and name, so that a change to any
# of them is a new release.
string(REPLACE "," ";" files "${FILES}")
set(digests "")
set(FILES "")
foreach(file IN LISTS files)
  file(SHA256 "${FOLDER}/${file}" digest)
  string(APPEND digests "${digest}  ${file}\n")
  if(NOT FILES STREQUAL "")
    string(APPEND FILES ", ")
  endif()
  string(APPEND FILES "\"${file}\"")
endforeach()
string(SHA256 RELEASE "${digests}")
string(SUBSTRING "${RELEASE}" 0 16 RELEASE)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY NEWLINE_STYLE UNIX)
