# SPDX-License-Identifier: MIT
# The earlier version that the upgrade test installs first: the installer's own script (SCRIPT),
# plus a file that the current version no longer has, which the upgrade must not leave behind.
!include "${SCRIPT}"

Section "-earlier"
  SetOutPath "$INSTDIR"
  File "/oname=earlier.txt" "${LICENSE}"
SectionEnd

Section "un.earlier"
  Delete "$INSTDIR\earlier.txt"
  RMDir "$INSTDIR"
SectionEnd
