; The installer for lab machines: Kelvane in Program Files for every user, two Start-menu shortcuts
; with the program's icon (Kelvane, the windows; Kelvane Lab, the web page with the lab's DLA
; variants, opened from disk in the default browser), an uninstaller listed in the system's
; programs. "setup.exe /S" installs without a question, "uninstall.exe /S" removes it the same way.
; The folder may be any folder, one that holds the user's own files too: the uninstaller removes
; exactly the files it installed (FILES, a list that pack writes from what it packs), then each
; folder only if that has left it empty.
; makensis -DVERSION=1.0.0.0 -DSOURCE=folder-of-the-portable-files -DFILES=uninstall-list.nsh
;          -DICON=kelvane.ico -DOUTFILE=setup.exe
Unicode true
Target amd64-unicode
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvane"

Name "Kelvane"
Caption "Kelvane ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Kelvane"
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "Kelvane"
VIAddVersionKey "FileDescription" "Kelvane installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Kelvane"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File /r "${SOURCE}\*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Kelvane.lnk" "$INSTDIR\kelvane.exe" "" "$INSTDIR\kelvane.exe" 0
    CreateShortcut "$SMPROGRAMS\Kelvane Lab.lnk" "$INSTDIR\kelvane.html" "" "$INSTDIR\kelvane.exe" 0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kelvane"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kelvane.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Kelvane.lnk"
    Delete "$SMPROGRAMS\Kelvane Lab.lnk"
    !include "${FILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
