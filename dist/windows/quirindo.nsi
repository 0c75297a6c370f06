; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of Quirindo, made by ./package-windows with NSIS.
; It installs the game for every user into Program Files, with the Start
; menu's entry "Quirindo" and an uninstaller that Apps & features lists. The
; game writes its log into %APPDATA%\Marlwick but never creates that folder:
; this installer creates it for the user who installs, and the entry starts
; the launcher quirindo-start.exe, which creates it for every other user.
; Uninstalling removes what was installed, and never the log.
;
; The folder is always $PROGRAMFILES64\Quirindo: every user runs the game
; from there, so only administrators may write there. There is no folder
; page, and another folder given with /D= is refused (exit status 2).
;
; The pages: the licences, the installation, and a finish page that starts
; the game through the launcher as the Start menu's entry does ("Quirindo
; starten"), never in a silent install. The header of every page and the
; side of the finish page show the game's own pictures (assets/installer).
;
; ./package-windows defines: VERSION (1.0.0), LICENCES (the licence text
; shown), ICON, PICTURES (the folder of the pictures), FILES and UNFILES (the
; install and uninstall lines for each installed file), SIZE_KB, OUTFILE.
; A 64-bit installer, as the game is: Wine's 64-bit alone runs it too.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include nsDialogs.nsh
!include WinMessages.nsh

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

; PICTURE_TO_FIT CONTROL NAME WIDTH HEIGHT GROUND HANDLE: shows in the
; picture control CONTROL the largest of NAME-100.bmp, -125, -150 and -200
; (drawn for those screen scalings, WIDTH x HEIGHT at 100 %) that fits it,
; at its own size and centred, with the picture's ground colour GROUND
; (RRGGBB) around it. NSIS would stretch one picture to the control, and
; Windows stretches a bitmap by dropping or doubling pixels. The picture
; shown before is freed; HANDLE receives the new one. CONTROL and HANDLE
; are neither of $R0 to $R5, which this uses.
!macro PICTURE_TO_FIT CONTROL NAME WIDTH HEIGHT GROUND HANDLE
    Push $R0
    Push $R1
    Push $R2
    Push $R3
    Push $R4
    Push $R5
    InitPluginsDir
    File "/oname=$PLUGINSDIR\${NAME}-100.bmp" "${PICTURES}\${NAME}-100.bmp"
    File "/oname=$PLUGINSDIR\${NAME}-125.bmp" "${PICTURES}\${NAME}-125.bmp"
    File "/oname=$PLUGINSDIR\${NAME}-150.bmp" "${PICTURES}\${NAME}-150.bmp"
    File "/oname=$PLUGINSDIR\${NAME}-200.bmp" "${PICTURES}\${NAME}-200.bmp"
    System::Call 'USER32::GetClientRect(p${CONTROL},@R1)'
    System::Call '*$R1(i,i,i.R2,i.R3)'
    StrCpy $R0 100
    !insertmacro _PICTURE_IF_FITS ${WIDTH} ${HEIGHT} 125
    !insertmacro _PICTURE_IF_FITS ${WIDTH} ${HEIGHT} 150
    !insertmacro _PICTURE_IF_FITS ${WIDTH} ${HEIGHT} 200
    SendMessage ${CONTROL} ${STM_GETIMAGE} ${IMAGE_BITMAP} 0 $R1
    ; Windows fills the rest with the colour of the picture's top left
    ; pixel, Wine with the control's background colour: both the ground.
    ${NSD_AddStyle} ${CONTROL} ${SS_CENTERIMAGE}
    SetCtlColors ${CONTROL} "" ${GROUND}
    LoadAndSetImage /STRINGID ${CONTROL} ${IMAGE_BITMAP} ${LR_LOADFROMFILE} "$PLUGINSDIR\${NAME}-$R0.bmp" $R4
    ${NSD_FreeImage} $R1
    StrCpy ${HANDLE} $R4
    Pop $R5
    Pop $R4
    Pop $R3
    Pop $R2
    Pop $R1
    Pop $R0
!macroend
; Makes PERCENT the scale in $R0 when the picture at that scale (its size
; rounded as assets/src draws it) fits into $R2 x $R3 pixels.
!macro _PICTURE_IF_FITS WIDTH HEIGHT PERCENT
    IntOp $R4 ${WIDTH} * ${PERCENT}
    IntOp $R4 $R4 + 50
    IntOp $R4 $R4 / 100
    IntOp $R5 ${HEIGHT} * ${PERCENT}
    IntOp $R5 $R5 + 50
    IntOp $R5 $R5 / 100
    ${If} $R4 <= $R2
    ${AndIf} $R5 <= $R3
        StrCpy $R0 ${PERCENT}
    ${EndIf}
!macroend

Var HeaderPicture

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${PICTURES}\header-100.bmp"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURES}\finish-100.bmp"
!define MUI_CUSTOMFUNCTION_GUIINIT ShowHeaderPicture
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.ShowHeaderPicture

!insertmacro MUI_PAGE_LICENSE "${LICENCES}"
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowFinishPicture
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Quirindo starten"
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Function .onInit
    SetRegView 64
    ; /D= sets the folder before this runs; only the one folder is taken.
    ${If} $INSTDIR != "$PROGRAMFILES64\Quirindo"
        MessageBox MB_OK|MB_ICONSTOP "Quirindo wird nur in den Ordner „$PROGRAMFILES64\Quirindo“ installiert, in den nur Administratoren schreiben dürfen. Im Ordner „$INSTDIR“ könnten auch andere Benutzer das Spiel verändern, das alle Benutzer starten.$\r$\n$\r$\nEs wurde nichts installiert." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Function ShowHeaderPicture
    GetDlgItem $0 $HWNDPARENT 1046
    !insertmacro PICTURE_TO_FIT $0 header 150 57 FFFFFF $HeaderPicture
FunctionEnd

Function un.ShowHeaderPicture
    GetDlgItem $0 $HWNDPARENT 1046
    !insertmacro PICTURE_TO_FIT $0 header 150 57 FFFFFF $HeaderPicture
FunctionEnd

Function ShowFinishPicture
    !insertmacro PICTURE_TO_FIT $mui.FinishPage.Image finish 164 314 C0C0C0 $mui.FinishPage.Image.Bitmap
FunctionEnd

; "Quirindo starten": the launcher, as the Start menu's entry starts it, so
; that it creates the log's folder of the user who plays. Not from this
; process: it runs elevated, perhaps as another user, an administrator, who
; would then play and own the log. The shell (explorer.exe) hands the
; program to the desktop's running shell, which starts it as the user
; signed in, without elevation.
Function StartGame
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\quirindo-start.exe"'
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
