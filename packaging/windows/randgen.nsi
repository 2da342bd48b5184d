; The installer for Windows, in Russian: for the current user or for all users, with a
; Start-menu entry and an uninstaller that removes exactly what was installed. A computer
; holds one installation: run again, the installer updates the one it finds, in its mode and
; folder.
; makensis -DVERSION=1.0.0 -DFILES=files.nsh -DICON=randgen.ico -DOUTFILE=setup.exe randgen.nsi
; FILES (written by scripts/windows.sh) defines INSTALL_FILES and UNINSTALL_FILES over the
; deployment folder.
;
; Command line: /S (silent), /AllUsers or /CurrentUser, /D=folder (last, without quotes).
; The uninstaller takes /S, /AllUsers or /CurrentUser, and /Update from the installer, which
; keeps uninstall.exe for the new one to overwrite.
; Exit codes: 0 done; 1 cancelled by the user; 2 refused or failed, nothing changed: the
; program is running, the account may not change an installation for all users, the
; installation found is of the other mode or in another folder than /D= names.
; A 64-bit installer, like the program: it runs where the program does.
Target amd64-unicode
; Drawn at the screen's own scale (sharp at 150 %), not stretched by Windows.
ManifestDPIAware true
SetCompressor /SOLID lzma
; An administrator is asked to elevate (an installation for all users needs it); a standard
; user runs as such and installs for themselves.
RequestExecutionLevel highest

!define APP "randgen"
!define NAME "Генератор случайных чисел"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define SETTINGS_KEY "Software\${APP}"
; The program holds this mutex while it runs, in the namespace of every session: another
; user's program counts too on an installation for all users.
!define RUNNING_MUTEX "Global\randgen-running"

!include MUI2.nsh
!include LogicLib.nsh
!include nsDialogs.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include "${FILES}"

; The name stands alone in the few places NSIS puts it; every sentence is written out below,
; with the name in the case the sentence needs.
Name "${NAME}"
Caption "Установка программы «${NAME}»"
UninstallCaption "Удаление программы «${NAME}»"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы «${NAME}»"
VIAddVersionKey /LANG=1049 "CompanyName" "Pell"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© Pell"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"

Var Mode           ; AllUsers or CurrentUser; the uninstaller's is empty for a folder no mode records
Var Account        ; as NSIS's UserInfo reports the token: Admin, Power, User or Guest
Var AskedMode      ; /AllUsers or /CurrentUser on the command line, without the slash
Var GivenFolder    ; /D= on the command line
Var Found          ; the folder of the installation found, or empty
Var FoundVersion
Var Action         ; «Установка» or «Обновление», for the headers
Var Aborted        ; and «… прервана» or «… прервано»
Var FinishTitle
Var FinishText
Var AllUsersButton
Var CurrentUserButton

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "Прервать установку программы «${NAME}»?"

Page custom ModePage ModePageLeave
Page custom UpdatePage

!define MUI_PAGE_CUSTOMFUNCTION_PRE DirectoryPre
!define MUI_PAGE_CUSTOMFUNCTION_SHOW DirectoryShow
!define MUI_PAGE_HEADER_TEXT "Папка установки"
!define MUI_PAGE_HEADER_SUBTEXT "Выберите папку, в которую будет установлена программа «${NAME}»."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Программа будет установлена в эту папку. Чтобы выбрать другую, нажмите «Обзор». Нажмите «Установить», чтобы начать установку."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Папка установки"
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "$Action"
!define MUI_PAGE_HEADER_SUBTEXT "Подождите, пока файлы программы копируются."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "$FinishTitle"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "Все файлы программы на месте."
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "$Aborted"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "Программа осталась в прежнем виде или не установлена."
!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_TITLE "$FinishTitle"
!define MUI_FINISHPAGE_TEXT "$FinishText"
; The program and its guide start through Explorer, as the signed-in user: started by an
; installer that runs as administrator, they would keep the administrator's rights.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "&Запустить программу"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "&Открыть руководство"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION OpenGuide
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_HEADER_TEXT "Удаление программы"
!define MUI_PAGE_HEADER_SUBTEXT "Программа «${NAME}» будет удалена с этого компьютера."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Будут удалены файлы программы, её ярлыки в меню «Пуск» и запись в списке установленных приложений. Файлы, которые вы сами положили в папку программы, останутся. Нажмите «Удалить», чтобы продолжить."
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Папка:"
!insertmacro MUI_UNPAGE_CONFIRM

!define MUI_PAGE_HEADER_TEXT "Удаление"
!define MUI_PAGE_HEADER_SUBTEXT "Подождите, пока файлы программы удаляются."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Удаление завершено"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "Программа удалена с этого компьютера."
; MUI leaves the installer's abort header defined (it undefines other names): redefined.
!define /redef MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Удаление прервано"
!define /redef MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "Программа удалена не полностью."
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"

; A refusal: said in a box (none in a silent run), exit code 2, nothing changed.
!macro REFUSE TEXT
    MessageBox MB_OK|MB_ICONSTOP "${TEXT}" /SD IDOK
    SetErrorLevel 2
    Quit
!macroend

!macro USE_MODE PREFIX
Function ${PREFIX}useMode
    ${If} $Mode == AllUsers
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd
!macroend
!insertmacro USE_MODE ""
!insertmacro USE_MODE "un."

; The user asked to close the program and try again; a silent run fails with code 2 rather
; than meet locked files. A mutex that exists but may not be opened is another user's.
!macro NOT_RUNNING PREFIX
Function ${PREFIX}notRunning
    check:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0 ?e'
    Pop $1
    ${If} $0 P<> 0
        System::Call 'kernel32::CloseHandle(p r0)'
    ${ElseIf} $1 <> 5  ; ERROR_ACCESS_DENIED
        Return
    ${EndIf}
    IfSilent quit
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Программа «${NAME}» сейчас запущена (может быть, другим пользователем этого компьютера). Закройте её и нажмите «Повтор»." IDRETRY check
    quit:
    SetErrorLevel 2
    Quit
FunctionEnd
!macroend
!insertmacro NOT_RUNNING ""
!insertmacro NOT_RUNNING "un."

; The folder of a mode's installation, if the mode records one and its uninstaller is there.
!macro INSTALLATION_IN HIVE OUT
    ReadRegStr ${OUT} ${HIVE} "${SETTINGS_KEY}" "InstallDir"
    ${If} ${OUT} != ""
    ${AndIfNot} ${FileExists} "${OUT}\uninstall.exe"
        StrCpy ${OUT} ""
    ${EndIf}
!macroend

Function defaultFolder
    ${If} $Mode == AllUsers
        StrCpy $INSTDIR "$PROGRAMFILES64\${APP}"
    ${Else}
        GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}  ; UserProgramFiles
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
        ${EndIf}
        StrCpy $INSTDIR "$INSTDIR\${APP}"
    ${EndIf}
FunctionEnd

Function .onInit
    ; The script names no folder of its own: one here came with /D=.
    StrCpy $GivenFolder $INSTDIR
    StrCpy $R0 $GivenFolder 1 -1
    ${If} $R0 == "\"
        StrCpy $GivenFolder $GivenFolder -1
    ${EndIf}
    UserInfo::GetAccountType
    Pop $Account
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/CurrentUser" $R1
    ${IfNot} ${Errors}
        StrCpy $AskedMode CurrentUser
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R1
    ${IfNot} ${Errors}
        StrCpy $AskedMode AllUsers
    ${EndIf}

    ; The installation there is: of the mode asked for, else this user's own, else the one
    ; for all users.
    !insertmacro INSTALLATION_IN HKCU $R3
    !insertmacro INSTALLATION_IN HKLM $R4
    ${If} $R3 != ""
    ${AndIf} $AskedMode != AllUsers
        StrCpy $Found $R3
        StrCpy $Mode CurrentUser
    ${ElseIf} $R4 != ""
    ${AndIf} $AskedMode != CurrentUser
        StrCpy $Found $R4
        StrCpy $Mode AllUsers
    ${ElseIf} $R3 != ""
        !insertmacro REFUSE "Программа «${NAME}» уже установлена только для вас, в папку «$R3». Чтобы установить её для всех пользователей этого компьютера, сначала удалите её."
    ${ElseIf} $R4 != ""
        !insertmacro REFUSE "Программа «${NAME}» уже установлена для всех пользователей этого компьютера, в папку «$R4». Чтобы установить её только для себя, сначала удалите её."
    ${EndIf}

    ${If} $Found != ""
        ${If} $GivenFolder != ""
        ${AndIf} $GivenFolder != $Found
            !insertmacro REFUSE "Программа «${NAME}» уже установлена в папку «$Found», и установщик может обновить её только там. Чтобы установить программу в другую папку, сначала удалите её."
        ${EndIf}
        ${If} $Mode == AllUsers
        ${AndIf} $Account != Admin
            !insertmacro REFUSE "Программа «${NAME}» установлена для всех пользователей этого компьютера, и обновить её может только администратор. Щёлкните установщик правой кнопкой мыши и выберите «Запуск от имени администратора»."
        ${EndIf}
        StrCpy $INSTDIR $Found
        Call useMode
        ReadRegStr $FoundVersion SHCTX "${UNINSTALL_KEY}" "DisplayVersion"
        StrCpy $Action "Обновление"
        StrCpy $Aborted "Обновление прервано"
        ${If} $FoundVersion == "${VERSION}"
            StrCpy $FinishTitle "Программа установлена заново"
            StrCpy $FinishText "Файлы программы «${NAME}» версии ${VERSION} установлены заново в папке «$INSTDIR».$\r$\n$\r$\nНажмите «Готово», чтобы закрыть мастер."
        ${Else}
            StrCpy $FinishTitle "Программа обновлена"
            StrCpy $FinishText "Программа «${NAME}» обновлена до версии ${VERSION} в папке «$INSTDIR».$\r$\n$\r$\nНажмите «Готово», чтобы закрыть мастер."
        ${EndIf}
    ${Else}
        ${If} $AskedMode != ""
            StrCpy $Mode $AskedMode
        ${ElseIf} $Account == Admin
            StrCpy $Mode AllUsers
        ${Else}
            StrCpy $Mode CurrentUser
        ${EndIf}
        ${If} $Mode == AllUsers
        ${AndIf} $Account != Admin
            !insertmacro REFUSE "Установить программу «${NAME}» для всех пользователей этого компьютера может только администратор. Запустите установщик от имени администратора или установите программу только для себя."
        ${EndIf}
        ${If} $GivenFolder != ""
            StrCpy $INSTDIR $GivenFolder
        ${Else}
            Call defaultFolder
        ${EndIf}
        Call useMode
        StrCpy $Action "Установка"
        StrCpy $Aborted "Установка прервана"
        StrCpy $FinishTitle "Программа установлена"
        StrCpy $FinishText "Программа «${NAME}» установлена. Она и её руководство есть в меню «Пуск».$\r$\n$\r$\nНажмите «Готово», чтобы закрыть мастер."
    ${EndIf}
    Call notRunning
FunctionEnd

; For whom: shown to an administrator installing afresh.
Function ModePage
    ${If} $Found != ""
    ${OrIf} $Account != Admin
        Abort
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "Для кого установить программу" "Программой смогут пользоваться все пользователи этого компьютера или только вы."
    nsDialogs::Create 1018
    Pop $R0
    ${NSD_CreateLabel} 0 0 100% 36u "Для всех пользователей программа ставится в папку Program Files, и изменить или удалить её сможет только администратор. Только для вас — в вашу папку пользователя."
    Pop $R0
    ${NSD_CreateRadioButton} 15u 44u -15u 12u "Для &всех пользователей этого компьютера"
    Pop $AllUsersButton
    System::Call 'advapi32::GetUserNameW(w .r1, *i ${NSIS_MAX_STRLEN})'
    ${NSD_CreateRadioButton} 15u 62u -15u 12u "Только для &меня ($1)"
    Pop $CurrentUserButton
    ${If} $Mode == AllUsers
        ${NSD_Check} $AllUsersButton
    ${Else}
        ${NSD_Check} $CurrentUserButton
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function ModePageLeave
    StrCpy $R0 $Mode
    ${NSD_GetState} $AllUsersButton $R1
    ${If} $R1 == ${BST_CHECKED}
        StrCpy $Mode AllUsers
    ${Else}
        StrCpy $Mode CurrentUser
    ${EndIf}
    ${If} $Mode != $R0
    ${AndIf} $GivenFolder == ""
        Call defaultFolder
    ${EndIf}
    Call useMode
FunctionEnd

; The installation found, updated where it is.
Function UpdatePage
    ${If} $Found == ""
        Abort
    ${EndIf}
    ${If} $Mode == AllUsers
        StrCpy $R1 "для всех пользователей этого компьютера"
    ${Else}
        StrCpy $R1 "только для вас"
    ${EndIf}
    ${If} $FoundVersion == "${VERSION}"
        StrCpy $R2 "Её файлы будут установлены заново"
        StrCpy $R3 "Установить"
        StrCpy $R4 "Установщик установит её заново там же."
    ${Else}
        StrCpy $R2 "Её файлы будут заменены файлами версии ${VERSION}"
        StrCpy $R3 "Обновить"
        StrCpy $R4 "Установщик обновит её там, где она установлена."
    ${EndIf}
    StrCpy $R5 ""
    ${If} $FoundVersion != ""
        StrCpy $R5 " версии $FoundVersion"
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "Программа уже установлена" "$R4"
    nsDialogs::Create 1018
    Pop $R0
    ${NSD_CreateLabel} 0 0 100% 20u "Программа «${NAME}»$R5 установлена $R1, в папку:"
    Pop $R0
    ${NSD_CreateText} 0 22u 100% 12u "$INSTDIR"
    Pop $R0
    SendMessage $R0 ${EM_SETREADONLY} 1 0
    ${NSD_CreateLabel} 0 42u 100% 50u "$R2 в той же папке. Ярлыки в меню «Пуск» и запись в списке установленных приложений останутся в одном экземпляре, а файлы, которые вы сами положили в эту папку, — на месте.$\r$\n$\r$\nНажмите «$R3», чтобы продолжить."
    Pop $R0
    GetDlgItem $R0 $HWNDPARENT 1
    SendMessage $R0 ${WM_SETTEXT} 0 "STR:&$R3"
    ; The first page shown: the pages before it are for installing afresh.
    GetDlgItem $R0 $HWNDPARENT 3
    EnableWindow $R0 0
    nsDialogs::Show
FunctionEnd

Function DirectoryPre
    ${If} $Found != ""
        Abort
    ${EndIf}
FunctionEnd

; Without the mode page, nothing comes before this one.
Function DirectoryShow
    ${If} $Account != Admin
        GetDlgItem $R0 $HWNDPARENT 3
        EnableWindow $R0 0
    ${EndIf}
FunctionEnd

Function StartProgram
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\randgen.exe"'
FunctionEnd

Function OpenGuide
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\Readme.html"'
FunctionEnd

; Started with a mode, the uninstaller removes that mode's installation; without one (a
; double-click on uninstall.exe), the mode whose recorded folder is its own. A folder no
; mode records loses its files only.
Function un.onInit
    UserInfo::GetAccountType
    Pop $Account
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/CurrentUser" $R1
    ${IfNot} ${Errors}
        StrCpy $Mode CurrentUser
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R1
    ${IfNot} ${Errors}
        StrCpy $Mode AllUsers
    ${EndIf}
    ${If} $Mode == ""
        ReadRegStr $R1 HKCU "${SETTINGS_KEY}" "InstallDir"
        ReadRegStr $R2 HKLM "${SETTINGS_KEY}" "InstallDir"
        ${If} $R1 == $INSTDIR
            StrCpy $Mode CurrentUser
        ${ElseIf} $R2 == $INSTDIR
            StrCpy $Mode AllUsers
        ${EndIf}
    ${EndIf}
    ; A standard user's deletions in Program Files would all fail, one by one, in silence.
    ${If} $Mode == AllUsers
    ${AndIf} $Account != Admin
        !insertmacro REFUSE "Программа «${NAME}» установлена для всех пользователей этого компьютера, и удалить её может только администратор. Ничего не удалено.$\r$\n$\r$\nЩёлкните правой кнопкой мыши файл uninstall.exe в папке программы и выберите «Запуск от имени администратора»."
    ${EndIf}
    Call un.useMode
    Call un.notRunning
FunctionEnd

Section "Программа"
    ; The version there goes by its own uninstaller first, so that none of its files outlives
    ; it; the uninstaller waits here, run in place.
    ${If} $Found != ""
        DetailPrint "Удаление прежней версии из папки $INSTDIR"
        StrCpy $0 ""
        ClearErrors
        ExecWait '"$INSTDIR\uninstall.exe" /$Mode /Update /S _?=$INSTDIR' $0
        ${If} ${Errors}
        ${OrIf} $0 != 0
            MessageBox MB_OK|MB_ICONSTOP "Прежнюю версию программы удалить не удалось (код $0). Закройте программу, если она запущена, и запустите установщик снова." /SD IDOK
            SetErrorLevel 2
            Abort
        ${EndIf}
    ${EndIf}
    !insertmacro INSTALL_FILES
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The working folder of the shortcut is the program's own.
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\randgen.exe" "" "$INSTDIR\randgen.exe" 0
    ; The guide the menu's «Как пользоваться программой?» sends the user to.
    CreateShortcut "$SMPROGRAMS\${NAME}. Руководство.lnk" "$INSTDIR\Readme.html"

    WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Pell"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\randgen.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$Mode'
    ; Run in place (_?=, last), so that whoever runs it waits for the uninstaller that does the
    ; work and gets its exit code; a plain run hands over to a copy in the temporary folder.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$Mode /S _?=$INSTDIR'
    ; What Apps & Features shows as the size, in kilobytes.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there: a folder the user chose may hold files of their own. The
; Start menu's and Apps & Features' entries go only if they are this folder's.
Section "Uninstall"
    ReadRegStr $R1 SHCTX "${SETTINGS_KEY}" "InstallDir"
    ${If} $Mode != ""
    ${AndIf} $R1 == $INSTDIR
        Delete "$SMPROGRAMS\${NAME}.lnk"
        Delete "$SMPROGRAMS\${NAME}. Руководство.lnk"
        DeleteRegKey SHCTX "${UNINSTALL_KEY}"
        DeleteRegValue SHCTX "${SETTINGS_KEY}" "InstallDir"
        DeleteRegKey /ifempty SHCTX "${SETTINGS_KEY}"
    ${EndIf}
    !insertmacro UNINSTALL_FILES
    ${If} $EXEDIR != $INSTDIR
        ; A copy in the temporary folder: the uninstall.exe it was copied from may still be
        ; ending.
        ${For} $R2 1 100
            ClearErrors
            Delete "$INSTDIR\uninstall.exe"
            ${IfNot} ${Errors}
                ${Break}
            ${EndIf}
            Sleep 100
        ${Next}
        RMDir "$INSTDIR"
    ${Else}
        ; Run in place, as the registered quiet string runs it and whoever runs that waits for
        ; this very process: a running program's file cannot be deleted, so a copy in the
        ; temporary folder removes it and the folder once this one has ended. The installer
        ; updating the folder writes a new one in its place.
        ${GetParameters} $R0
        ClearErrors
        ${GetOptions} $R0 "/Update" $R1
        ${If} ${Errors}
            ${If} $Mode != ""
                StrCpy $R0 "/$Mode "
            ${Else}
                StrCpy $R0 ""
            ${EndIf}
            Exec '"$INSTDIR\uninstall.exe" $R0/S'
        ${EndIf}
    ${EndIf}
SectionEnd
