# SPDX-License-Identifier: MIT
# The installer of the Windows program: makensis -DVERSION=... -DVERSION4=... -DPROGRAM=...
# -DICON=... -DLICENSE=... -DOUTFILE=... trajectory.nsi (the build passes them; see CMakeLists.txt).
# It installs for all users into Program Files\trajectory, puts a shortcut in the Start menu and
# registers an uninstaller. Run with /S, installer and uninstaller ask nothing. -DMSI_UPGRADE_CODE=
# names the MSI (trajectory.wxs): while the MSI's trajectory is installed, this installer refuses
# with exit status 1638, as Windows Installer does for another version of a product, and changes
# nothing (the MSI refuses likewise while this installer's trajectory is installed).

Unicode true
ManifestSupportedOS all
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\trajectory"
!define PUBLISHER "The trajectory developers"

Name "trajectory ${VERSION}"
BrandingText "trajectory ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
# An upgrade goes where the last installation went.
InstallDir "$PROGRAMFILES\trajectory"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=0 "ProductName" "trajectory"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "trajectory ${VERSION} installer"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 the trajectory developers (MIT)"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
# The installer speaks the user's language where it can; the window's labels are Russian.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

!ifndef MSI_UPGRADE_CODE
  !error "makensis -DMSI_UPGRADE_CODE={...}: the MSI's UpgradeCode"
!endif

Function .onInit
  SetShellVarContext all
  # An installation by the MSI belongs to whoever deployed it (Group Policy, Intune...): this
  # installer leaves it alone.
  System::Call 'msi::MsiEnumRelatedProductsW(w "${MSI_UPGRADE_CODE}", i 0, i 0, w .r1) i .r0'
  ${If} $0 == 0
    MessageBox MB_ICONSTOP|MB_OK "trajectory is installed by its Windows Installer package \
        (trajectory-${VERSION}.msi). Uninstall that one first, or upgrade it with the newer \
        .msi." /SD IDOK
    SetErrorLevel 1638
    Quit
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "trajectory"
  # An upgrade first runs the installed version's own uninstaller, in place and silently, so that
  # files which this version no longer has do not stay behind, wherever that version was installed.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "/oname=trajectory.exe" "${PROGRAM}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\trajectory.lnk" "$INSTDIR\trajectory.exe" "" \
      "$INSTDIR\trajectory.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "trajectory"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\trajectory.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  # What the folder holds now, uninstaller included, in KiB as "Apps & features" reads it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

# Removes what the installer put there and nothing else: a file of the user's own in the folder
# keeps the folder.
Section "Uninstall"
  Delete "$SMPROGRAMS\trajectory.lnk"
  Delete "$INSTDIR\trajectory.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
