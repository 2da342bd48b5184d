; The installer for Windows, in Russian: for the current user or for all users, with a
; Start-menu entry and an uninstaller that removes exactly what was installed.
; makensis -DVERSION=1.0.0 -DFILES=files.nsh -DICON=randgen.ico -DOUTFILE=setup.exe randgen.nsi
; FILES (written by scripts/windows.sh) defines INSTALL_FILES and UNINSTALL_FILES over the
; deployment folder.
; A 64-bit installer, like the program: it runs where the program does.
Target amd64-unicode
; Drawn at the screen's own scale (sharp at 150 %), not stretched by Windows.
ManifestDPIAware true
SetCompressor /SOLID lzma

!define APP "randgen"
!define NAME "Генератор случайных чисел"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "Software\${APP}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
; MultiUser's own boxes, in Russian like its pages.
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "Для установки программы «${NAME}» нужны права администратора."
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "Для установки программы «${NAME}» нужны права опытного пользователя или администратора."
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "У вашей учётной записи нет прав, чтобы установить программу «${NAME}» для всех пользователей этого компьютера."
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include "${FILES}"

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The program starts through Explorer, as the signed-in user: started by an installer that
; ran as administrator, it would keep the administrator's rights and settings.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы «${NAME}»"
VIAddVersionKey /LANG=1049 "CompanyName" "Pell"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© Pell"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; The program holds this mutex while it runs: its files cannot be replaced or removed then.
; The user is asked to close it; a silent run fails with code 2 rather than leave files.
!define RUNNING_MUTEX "randgen-running"
!macro NOT_RUNNING PREFIX
Function ${PREFIX}notRunning
    check:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
    IntPtrCmp $0 0 free
    System::Call 'kernel32::CloseHandle(p r0)'
    IfSilent quit
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Программа «${NAME}» сейчас запущена. Закройте её и нажмите «Повтор»." IDRETRY check
    quit:
    SetErrorLevel 2
    Quit
    free:
FunctionEnd
!macroend
!insertmacro NOT_RUNNING ""
!insertmacro NOT_RUNNING "un."

Function .onInit
    !insertmacro MULTIUSER_INIT
    Call notRunning
FunctionEnd

Function StartProgram
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\randgen.exe"'
FunctionEnd

; Started without a mode (a double-click on uninstall.exe, as an administrator or not), the
; uninstaller removes what its own installation made: the mode whose recorded folder is
; its own. The Start menu's and Apps & Features' entries of that mode go with the files.
Function un.onInit
    StrCpy $R9 $INSTDIR
    !insertmacro MULTIUSER_UNINIT
    StrCpy $INSTDIR $R9
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R1
    IfErrors 0 done
    ClearErrors
    ${GetOptions} $R0 "/CurrentUser" $R1
    IfErrors 0 done
    ReadRegStr $R1 HKCU "Software\${APP}" "InstallDir"
    StrCmp $R1 $INSTDIR 0 allUsers
        Call un.MultiUser.InstallMode.CurrentUser
        Goto done
    allUsers:
    ReadRegStr $R1 HKLM "Software\${APP}" "InstallDir"
    StrCmp $R1 $INSTDIR 0 done
        Call un.MultiUser.InstallMode.AllUsers
    done:
    StrCpy $INSTDIR $R9
    Call un.notRunning
FunctionEnd

Section "Программа"
    !insertmacro INSTALL_FILES
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The working folder of the shortcut is the program's own.
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\randgen.exe" "" "$INSTDIR\randgen.exe" 0
    ; The guide the menu's «Как пользоваться программой?» sends the user to.
    CreateShortcut "$SMPROGRAMS\${NAME}. Руководство.lnk" "$INSTDIR\Readme.html"

    WriteRegStr SHCTX "Software\${APP}" "InstallDir" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Pell"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\randgen.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    ; What Apps & Features shows as the size, in kilobytes.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there: a folder the user chose may hold files of their own.
Section "Uninstall"
    Delete "$SMPROGRAMS\${NAME}.lnk"
    Delete "$SMPROGRAMS\${NAME}. Руководство.lnk"
    !insertmacro UNINSTALL_FILES
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    DeleteRegValue SHCTX "Software\${APP}" "InstallDir"
    DeleteRegKey /ifempty SHCTX "Software\${APP}"
SectionEnd
