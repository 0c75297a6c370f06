; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of Quirindo, made by ./package-windows with NSIS.
; It installs the game for every user into Program Files, with the Start
; menu's entry "Quirindo" and an uninstaller that Apps & features lists. The
; game writes its log into %APPDATA%\Marlwick but never creates that folder:
; this installer creates it for the user who installs, and the entry starts
; the launcher quirindo-start.exe, which creates it for every other user.
; Uninstalling removes what was installed, and never the log.
;
; ./package-windows defines: VERSION (1.0.0), SOURCE (the installed tree),
; LICENCES (the licence text shown), ICON, FILES and UNFILES (the install
; and uninstall lines for each file of SOURCE), OUTFILE.
; A 64-bit installer, as the game is: Wine's 64-bit alone runs it too.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quirindo"

Name "Quirindo"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quirindo"
RequestExecutionLevel admin
BrandingText "Marlwick"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "Quirindo"
VIAddVersionKey /LANG=1031 "CompanyName" "Marlwick"
VIAddVersionKey /LANG=1031 "FileDescription" "Quirindo ${VERSION} Setup"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${LICENCES}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Function .onInit
    SetRegView 64
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section "Quirindo"
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The log's folder of the user who installs.
    SetShellVarContext current
    CreateDirectory "$APPDATA\Marlwick"

    ; For every user: the Start menu's entry starts the launcher.
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\Quirindo.lnk" "$INSTDIR\quirindo-start.exe" "" "$INSTDIR\quirindo.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quirindo"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Marlwick"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quirindo.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Quirindo.lnk"
    ; What was installed, file by file, then the folders if empty: whatever
    ; else lies there stays, and the log is elsewhere (%APPDATA%\Marlwick).
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
