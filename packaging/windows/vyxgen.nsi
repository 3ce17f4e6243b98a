; SPDX-License-Identifier: MIT
; The Windows installer: vyxgen.exe and vyxconv.exe with a Start menu shortcut, a place in
; "Open with" for .txt files, an entry in "Apps" to uninstall them from, and on request
; vyxconv's folder on the PATH. It installs for the current user without administrator
; rights (into %LOCALAPPDATA%\Programs\vyxgen, writing to HKCU); started with them, it offers
; to install for all users (Program Files, HKLM). Russian or English, by the system's
; language. scripts/package-windows.sh builds it:
;
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.3.0 -DSTAGE=DIR -DOUTFILE=SETUP.exe
;            "-DCOPYRIGHT=Copyright (c) ..." vyxgen.nsi
;
; STAGE holds vyxgen.exe, vyxconv.exe and LICENSE.txt. On the command line:
;   /S             silent, for the current user unless /AllUsers
;   /AllUsers      for all users (needs administrator rights); /CurrentUser the default
;   /AddToPath     put vyxconv's folder on the PATH
;   /D=FOLDER      install there (the last argument, unquoted, as NSIS wants it)
; The uninstaller takes /S. Everything it removes is listed in the "Uninstall" section, each
; the counterpart of something the installer wrote.
;
; Neither touches a file while vyxgen.exe runs (its mutex RUNNING_MUTEX, in this session) or
; while vyxgen.exe or vyxconv.exe cannot be written (running in another session, say): the
; wizard asks for the program to be closed, with Retry and Cancel; /S waits a few seconds,
; then appends the reason to %TEMP%\vyxgen-setup.log and ends with exit code 32
; (ERROR_SHARING_VIOLATION), the installed version left whole.

!ifndef VERSION | STAGE | OUTFILE | COPYRIGHT
  !error "VERSION, STAGE, OUTFILE and COPYRIGHT must be defined (see the top of this file)"
!endif

Unicode true
Target amd64-unicode
ManifestDPIAware true
ManifestSupportedOS all
; No elevation asked for: a person without administrator rights installs for themselves.
RequestExecutionLevel user
SetCompressor /SOLID lzma
; A file that cannot be written stops the installation (Retry or Cancel) instead of being
; skipped, which would leave the old file under the new version's name.
AllowSkipFiles off

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include nsDialogs.nsh
!include Sections.nsh

!define PRODUCT "VYX Card Generator"
!define PUBLISHER "vyxgen developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\vyxgen"
; "Open with" for .txt files, without becoming their default program.
!define APPLICATION_KEY "Software\Classes\Applications\vyxgen.exe"
!define OPEN_WITH_KEY "Software\Classes\.txt\OpenWithList\vyxgen.exe"
!define USER_ENVIRONMENT "Environment"
!define SYSTEM_ENVIRONMENT "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; Created by vyxgen.exe for as long as it runs (app/win32_main.cpp).
!define RUNNING_MUTEX "Local\io.github.vyxgen.vyxgen.running"
!define SETUP_LOG "$TEMP\vyxgen-setup.log"
; Keys and the folder above the ones the installer writes, which it may have had to make
; (an account's first installed program, a fresh system): recorded in the uninstall key's
; value "Created" so that the uninstaller takes away those it made, and no others.
!define CREATED_CLASSES 1
!define CREATED_APPLICATIONS 2
!define CREATED_TXT 4
!define CREATED_OPEN_WITH_LIST 8
!define CREATED_UNINSTALL 16
!define CREATED_PARENT_FOLDER 32

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; Chosen in .onInit, by the install mode.
InstallDir ""
BrandingText "vyxgen ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"

Var AllUsers         ; 1 when installing (or uninstalling) for all users
Var Elevated         ; 1 when running with administrator rights
Var GivenDirectory   ; the folder /D= named, if any
Var PathKey          ; where the PATH lives in this mode, under SHCTX
Var ModeCurrentUser  ; the install mode page's buttons
Var ModeAllUsers
Var Created          ; what the installation made that was not there: a sum of CREATED_* below

!define MUI_ICON "../../ui/win32/vyxgen.ico"
!define MUI_UNICON "../../ui/win32/vyxgen.ico"
!define MUI_ABORTWARNING
; The description box beside the list, not the two lines under it: the descriptions take
; three lines or more, in either language.

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
Page custom InstallModePage InstallModePageLeave
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English first: the language for systems in neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"

LangString ModeTitle ${LANG_ENGLISH} "Installation for"
LangString ModeTitle ${LANG_RUSSIAN} "Для кого установить"
LangString ModeSubtitle ${LANG_ENGLISH} "Install ${PRODUCT} for you alone, or for everyone on this computer."
LangString ModeSubtitle ${LANG_RUSSIAN} "Установить ${PRODUCT} только для вас или для всех пользователей компьютера."
LangString ModeText ${LANG_ENGLISH} "Setup runs with administrator rights, so it can install ${PRODUCT} for every user of this computer. Without them it installs for you alone."
LangString ModeText ${LANG_RUSSIAN} "Установка запущена с правами администратора и может установить ${PRODUCT} для всех пользователей компьютера. Без них она устанавливает программу только для вас."
LangString ModeCurrentUserText ${LANG_ENGLISH} "Just for me"
LangString ModeCurrentUserText ${LANG_RUSSIAN} "Только для меня"
LangString ModeAllUsersText ${LANG_ENGLISH} "For all users of this computer (in Program Files)"
LangString ModeAllUsersText ${LANG_RUSSIAN} "Для всех пользователей компьютера (в Program Files)"
LangString AllUsersNeedsAdmin ${LANG_ENGLISH} "Installing for all users needs administrator rights: start Setup with $\"Run as administrator$\"."
LangString AllUsersNeedsAdmin ${LANG_RUSSIAN} "Для установки для всех пользователей нужны права администратора: запустите установку командой $\"Запуск от имени администратора$\"."
LangString ProgramSection ${LANG_ENGLISH} "${PRODUCT}"
LangString ProgramSection ${LANG_RUSSIAN} "${PRODUCT}"
LangString ProgramDescription ${LANG_ENGLISH} "The window vyxgen.exe, with a Start menu shortcut and a place in $\"Open with$\" for .txt files, and the command-line converter vyxconv.exe."
LangString ProgramDescription ${LANG_RUSSIAN} "Окно vyxgen.exe с ярлыком в меню $\"Пуск$\" и пунктом в $\"Открыть с помощью$\" для файлов .txt, и конвертер для командной строки vyxconv.exe."
LangString PathSection ${LANG_ENGLISH} "Add vyxconv to the PATH"
LangString PathSection ${LANG_RUSSIAN} "Добавить vyxconv в PATH"
LangString PathDescription ${LANG_ENGLISH} "Lets cmd and PowerShell run vyxconv by its name alone, in console windows opened after the installation."
LangString PathDescription ${LANG_RUSSIAN} "Позволяет запускать vyxconv в cmd и PowerShell просто по имени, в окнах консоли, открытых после установки."
LangString PathTooLong ${LANG_ENGLISH} "The PATH is too long for Setup to change it safely; add this folder to it yourself: $INSTDIR"
LangString PathTooLong ${LANG_RUSSIAN} "Переменная PATH слишком длинна, чтобы установка могла безопасно её изменить; добавьте в неё эту папку сами: $INSTDIR"
LangString ProgramOpen ${LANG_ENGLISH} "${PRODUCT} is open (vyxgen.exe or vyxconv.exe in $INSTDIR). Close it, then choose Retry; Cancel leaves the installed files as they are."
LangString ProgramOpen ${LANG_RUSSIAN} "${PRODUCT} открыт (vyxgen.exe или vyxconv.exe в $INSTDIR). Закройте его и нажмите $\"Повтор$\"; $\"Отмена$\" оставит установленные файлы как есть."
LangString ShortcutDescription ${LANG_ENGLISH} "Turns word lists into flash-card files"
LangString ShortcutDescription ${LANG_RUSSIAN} "Превращает списки слов в файлы карточек"

; --- Install mode ---------------------------------------------------------------------------

; The shell folders, the registry root (SHCTX) and the PATH's key of the mode in $AllUsers.
!macro APPLY_MODE UN
Function ${UN}ApplyMode
  ${If} $AllUsers == 1
    SetShellVarContext all
    StrCpy $PathKey "${SYSTEM_ENVIRONMENT}"
  ${Else}
    SetShellVarContext current
    StrCpy $PathKey "${USER_ENVIRONMENT}"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro APPLY_MODE ""
!insertmacro APPLY_MODE "un."

Function ChooseDirectory
  ${If} $GivenDirectory != ""
    StrCpy $INSTDIR $GivenDirectory
    Return
  ${EndIf}
  ; Over an earlier installation in this mode, wherever it went.
  ReadRegStr $INSTDIR SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $INSTDIR != ""
    Return
  ${EndIf}
  ${If} $AllUsers == 1
    StrCpy $INSTDIR "$PROGRAMFILES64\vyxgen"
  ${Else}
    ; The user's own programs folder (FOLDERID_UserProgramFiles).
    GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
    ${EndIf}
    StrCpy $INSTDIR "$INSTDIR\vyxgen"
  ${EndIf}
FunctionEnd

; Shown only with administrator rights: for whom to install. Just for the user is the
; default, as without them.
Function InstallModePage
  ${If} $Elevated == 0
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(ModeTitle)" "$(ModeSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 30u "$(ModeText)"
  Pop $0
  ${NSD_CreateRadioButton} 10u 40u -10u 12u "$(ModeCurrentUserText)"
  Pop $ModeCurrentUser
  ${NSD_CreateRadioButton} 10u 58u -10u 12u "$(ModeAllUsersText)"
  Pop $ModeAllUsers
  ${If} $AllUsers == 1
    ${NSD_Check} $ModeAllUsers
  ${Else}
    ${NSD_Check} $ModeCurrentUser
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function InstallModePageLeave
  ${NSD_GetState} $ModeAllUsers $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  Call ApplyMode
  Call ChooseDirectory
FunctionEnd

; --- The program, running ------------------------------------------------------------------

; $0: 1 when vyxgen.exe runs in this session, or when vyxgen.exe or vyxconv.exe in $INSTDIR
; cannot be opened for writing (Windows refuses that for a running program, whoever runs it).
; Uses $1.
!macro PROGRAM_IN_USE UN
Function ${UN}ProgramInUse
  StrCpy $0 0
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r1'  ; SYNCHRONIZE
  ${If} $1 != 0
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $0 1
    Return
  ${EndIf}
  !insertmacro CHECK_WRITABLE "$INSTDIR\vyxgen.exe"
  !insertmacro CHECK_WRITABLE "$INSTDIR\vyxconv.exe"
FunctionEnd
!macroend
!macro CHECK_WRITABLE FILE
  ${If} ${FileExists} "${FILE}"
    ClearErrors
    FileOpen $1 "${FILE}" a
    ${If} ${Errors}
      StrCpy $0 1
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
!macroend
!insertmacro PROGRAM_IN_USE ""
!insertmacro PROGRAM_IN_USE "un."

; Returns once the program is closed. Otherwise the wizard asks (Retry, Cancel: the
; installation is aborted); silently, it waits five seconds, then logs why and quits with
; exit code 32. Called before anything is written or removed. Uses $0 to $3.
!macro WAIT_UNTIL_CLOSED UN
Function ${UN}WaitUntilClosed
  StrCpy $2 0
  ${Do}
    Call ${UN}ProgramInUse
    ${IfThen} $0 == 0 ${|} Return ${|}
    ${If} ${Silent}
      ${If} $2 >= 10
        ClearErrors
        FileOpen $3 "${SETUP_LOG}" a
        ${IfNot} ${Errors}
          FileSeek $3 0 END
          FileWrite $3 "$EXEFILE: ${PRODUCT} is running from $INSTDIR; nothing was changed.$\r$\n"
          FileClose $3
        ${EndIf}
        SetErrorLevel 32  ; ERROR_SHARING_VIOLATION
        Quit
      ${EndIf}
      Sleep 500
      IntOp $2 $2 + 1
    ${Else}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramOpen)" IDRETRY retry
      DetailPrint "$(ProgramOpen)"
      Abort
      retry:
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED ""
!insertmacro WAIT_UNTIL_CLOSED "un."

; --- The PATH -------------------------------------------------------------------------------

; $R1 without its elements equal to $R0: letter case ignored when $R7 is 0, counted when 1.
; Every other element, empty ones too, stays as and where it was. Uses $R2 to $R6.
!macro PATH_WITHOUT UN
Function ${UN}PathWithout
  StrCpy $R2 ""  ; the result
  StrCpy $R3 ""  ; the element being read
  StrCpy $R4 0   ; where
  StrCpy $R6 0   ; whether the result holds an element yet
  ${Do}
    StrCpy $R5 $R1 1 $R4
    ${If} $R5 == ";"
    ${OrIf} $R5 == ""
      StrCpy $R8 1  ; whether the element stays
      ${If} $R7 == 1
        ${IfThen} $R3 S== $R0 ${|} StrCpy $R8 0 ${|}
      ${Else}
        ${IfThen} $R3 == $R0 ${|} StrCpy $R8 0 ${|}
      ${EndIf}
      ${If} $R8 == 1
        ${If} $R6 == 1
          StrCpy $R2 "$R2;$R3"
        ${Else}
          StrCpy $R2 $R3
          StrCpy $R6 1
        ${EndIf}
      ${EndIf}
      StrCpy $R3 ""
      ${IfThen} $R5 == "" ${|} ${ExitDo} ${|}
    ${Else}
      StrCpy $R3 "$R3$R5"
    ${EndIf}
    IntOp $R4 $R4 + 1
  ${Loop}
  StrCpy $R1 $R2
FunctionEnd
!macroend
!insertmacro PATH_WITHOUT ""
!insertmacro PATH_WITHOUT "un."

; $R9: 1 when the mode's environment key has a value named Path, whatever its length.
Function PathValueExists
  StrCpy $R9 0
  StrCpy $R8 0
  ${Do}
    ClearErrors
    EnumRegValue $R5 SHCTX "$PathKey" $R8
    ${If} ${Errors}
    ${OrIf} $R5 == ""
      ${ExitDo}
    ${EndIf}
    ${If} $R5 == "Path"
      StrCpy $R9 1
      ${ExitDo}
    ${EndIf}
    IntOp $R8 $R8 + 1
  ${Loop}
FunctionEnd

Function NotifyEnvironmentChanged
  ; So that Explorer, and the consoles started from it, see the new PATH.
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd

Function un.NotifyEnvironmentChanged
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd

; Appends $INSTDIR to the PATH (the user's, or the system's for all users) unless it is there
; already, and records the entry in the uninstall key for the uninstaller to take out again.
; A PATH longer than this installer's strings (NSIS_MAX_STRLEN) is left alone: it could not
; be written back whole.
Function AddToPath
  StrCpy $R0 $INSTDIR
  ClearErrors
  ReadRegStr $R1 SHCTX "$PathKey" "Path"
  ${If} ${Errors}
    Call PathValueExists
    ${If} $R9 == 1
      DetailPrint "$(PathTooLong)"
      MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)" /SD IDOK
      Return
    ${EndIf}
    StrCpy $R1 ""
  ${EndIf}
  StrLen $R2 $R1
  StrLen $R3 $R0
  IntOp $R2 $R2 + $R3
  IntOp $R3 ${NSIS_MAX_STRLEN} - 2  ; room for the ";" and the string's end
  ${If} $R2 > $R3
    DetailPrint "$(PathTooLong)"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)" /SD IDOK
    Return
  ${EndIf}

  ; Already there, with or without a final backslash: neither added nor, later, removed.
  StrCpy $R9 $R1
  StrCpy $R7 0
  Call PathWithout
  StrCpy $R0 "$INSTDIR\"
  Call PathWithout
  ${If} $R1 S!= $R9
    Return
  ${EndIf}

  ${If} $R9 == ""
    StrCpy $R1 $INSTDIR
  ${Else}
    StrCpy $R2 $R9 1 -1
    ${If} $R2 == ";"
      StrCpy $R1 "$R9$INSTDIR"
    ${Else}
      StrCpy $R1 "$R9;$INSTDIR"
    ${EndIf}
  ${EndIf}
  WriteRegExpandStr SHCTX "$PathKey" "Path" $R1
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "PathEntry" $INSTDIR
  Call NotifyEnvironmentChanged
FunctionEnd

; --- What the installation made ---------------------------------------------------------

; Adds BIT to $Created when the key is not there yet.
!macro NOTE_ABSENT_KEY BIT KEY
  ClearErrors
  EnumRegKey $0 SHCTX "${KEY}" 0
  ${If} ${Errors}
    IntOp $Created $Created | ${BIT}
  ${EndIf}
!macroend

; Takes the key away if the installation made it, and only while it holds nothing.
!macro REMOVE_MADE_KEY BIT KEY
  IntOp $0 $Created & ${BIT}
  ${If} $0 <> 0
    DeleteRegKey /ifempty SHCTX "${KEY}"
  ${EndIf}
!macroend

; Before anything is written; what an earlier installation here made counts too.
Function NoteWhatIsAbsent
  ReadRegDWORD $Created SHCTX "${UNINSTALL_KEY}" "Created"
  IntOp $Created $Created + 0
  !insertmacro NOTE_ABSENT_KEY ${CREATED_CLASSES} "Software\Classes"
  !insertmacro NOTE_ABSENT_KEY ${CREATED_APPLICATIONS} "Software\Classes\Applications"
  !insertmacro NOTE_ABSENT_KEY ${CREATED_TXT} "Software\Classes\.txt"
  !insertmacro NOTE_ABSENT_KEY ${CREATED_OPEN_WITH_LIST} "Software\Classes\.txt\OpenWithList"
  !insertmacro NOTE_ABSENT_KEY ${CREATED_UNINSTALL} "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  ${GetParent} $INSTDIR $0
  ${IfNot} ${FileExists} "$0\*.*"
    IntOp $Created $Created | ${CREATED_PARENT_FOLDER}
  ${EndIf}
FunctionEnd

; --- Installing ---------------------------------------------------------------------------

Section "!$(ProgramSection)" SectionProgram
  SectionIn RO
  Call WaitUntilClosed
  Call NoteWhatIsAbsent
  SetOutPath "$INSTDIR"
  File "${STAGE}/vyxgen.exe"
  File "${STAGE}/vyxconv.exe"
  File "${STAGE}/LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The window starts in the user's Documents, where word lists are likely to be. For all
  ; users, each one's own: the shell expands the variable when the shortcut is opened.
  ${If} $AllUsers == 1
    StrCpy $OUTDIR "%USERPROFILE%\Documents"
  ${Else}
    StrCpy $OUTDIR "$DOCUMENTS"
  ${EndIf}
  CreateShortcut "${SHORTCUT}" "$INSTDIR\vyxgen.exe" "" "$INSTDIR\vyxgen.exe" 0 \
      SW_SHOWNORMAL "" "$(ShortcutDescription)"
  SetOutPath "$INSTDIR"

  WriteRegStr SHCTX "${APPLICATION_KEY}" "FriendlyAppName" "${PRODUCT}"
  WriteRegStr SHCTX "${APPLICATION_KEY}\SupportedTypes" ".txt" ""
  WriteRegStr SHCTX "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\vyxgen.exe" "%1"'
  WriteRegStr SHCTX "${OPEN_WITH_KEY}" "" ""
  System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"  ; SHCNE_ASSOCCHANGED
SectionEnd

Section /o "$(PathSection)" SectionPath
  Call AddToPath
SectionEnd

; Last, so that the size counts every file.
Section "-Register"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vyxgen.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "Created" $Created
SectionEnd

; After the sections, whose indices it uses.
Function .onInit
  StrCpy $GivenDirectory $INSTDIR
  System::Call "shell32::IsUserAnAdmin() i .r0"
  ${If} $0 <> 0
    StrCpy $Elevated 1
  ${Else}
    StrCpy $Elevated 0
  ${EndIf}

  StrCpy $AllUsers 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    ${If} $Elevated == 0
      MessageBox MB_OK|MB_ICONSTOP "$(AllUsersNeedsAdmin)" /SD IDOK
      SetErrorLevel 5  ; ERROR_ACCESS_DENIED
      Quit
    ${EndIf}
    StrCpy $AllUsers 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/AddToPath" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionPath}
  ${EndIf}

  Call ApplyMode
  Call ChooseDirectory
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "$(ProgramDescription)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionPath} "$(PathDescription)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; --- Uninstalling -------------------------------------------------------------------------

Function un.onInit
  ; Which installation this uninstaller belongs to: the one whose uninstall key names its
  ; folder, the user's first.
  StrCpy $AllUsers 0
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != $INSTDIR
  ${AndIf} $1 == $INSTDIR
    StrCpy $AllUsers 1
  ${EndIf}

  ${If} $AllUsers == 1
    System::Call "shell32::IsUserAnAdmin() i .r0"
    ${If} $0 = 0
      ; "Apps" starts an uninstaller with the user's own rights; ask for the
      ; administrator's and leave the work to that copy.
      ${If} ${Silent}
        ExecShell "runas" "$INSTDIR\uninstall.exe" "/S"
      ${Else}
        ExecShell "runas" "$INSTDIR\uninstall.exe"
      ${EndIf}
      Quit
    ${EndIf}
  ${EndIf}
  Call un.ApplyMode
FunctionEnd

Section "Uninstall"
  Call un.WaitUntilClosed
  ; The programs first: should one of them still not go, everything else stays, the
  ; uninstall entry too, so that the installation can still be found and removed.
  Delete "$INSTDIR\vyxgen.exe"
  Delete "$INSTDIR\vyxconv.exe"
  ${If} ${FileExists} "$INSTDIR\vyxgen.exe"
  ${OrIf} ${FileExists} "$INSTDIR\vyxconv.exe"
    FileOpen $3 "${SETUP_LOG}" a
    FileSeek $3 0 END
    FileWrite $3 "$EXEFILE: a program in $INSTDIR could not be removed; the installation stays registered.$\r$\n"
    FileClose $3
    SetErrorLevel 32  ; ERROR_SHARING_VIOLATION
    Abort "$(ProgramOpen)"
  ${EndIf}

  ; The PATH entry this installation added, if it did; only that entry goes.
  ReadRegStr $R0 SHCTX "${UNINSTALL_KEY}" "PathEntry"
  ${If} $R0 != ""
    ClearErrors
    ReadRegStr $R1 SHCTX "$PathKey" "Path"
    ${IfNot} ${Errors}
      StrCpy $R9 $R1
      StrCpy $R7 1
      Call un.PathWithout
      ${If} $R1 S!= $R9
        ${If} $R1 == ""
          DeleteRegValue SHCTX "$PathKey" "Path"
        ${Else}
          WriteRegExpandStr SHCTX "$PathKey" "Path" $R1
        ${EndIf}
        Call un.NotifyEnvironmentChanged
      ${EndIf}
    ${EndIf}
  ${EndIf}

  ReadRegDWORD $Created SHCTX "${UNINSTALL_KEY}" "Created"
  IntOp $Created $Created + 0

  Delete "${SHORTCUT}"

  DeleteRegKey SHCTX "${APPLICATION_KEY}"
  DeleteRegKey SHCTX "${OPEN_WITH_KEY}"
  !insertmacro REMOVE_MADE_KEY ${CREATED_OPEN_WITH_LIST} "Software\Classes\.txt\OpenWithList"
  !insertmacro REMOVE_MADE_KEY ${CREATED_TXT} "Software\Classes\.txt"
  !insertmacro REMOVE_MADE_KEY ${CREATED_APPLICATIONS} "Software\Classes\Applications"
  !insertmacro REMOVE_MADE_KEY ${CREATED_CLASSES} "Software\Classes"
  System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"  ; SHCNE_ASSOCCHANGED

  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: files the user put there stay, and so does the folder.
  RMDir "$INSTDIR"
  IntOp $0 $Created & ${CREATED_PARENT_FOLDER}
  ${If} $0 <> 0
    ${GetParent} $INSTDIR $0
    RMDir $0
  ${EndIf}

  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  !insertmacro REMOVE_MADE_KEY ${CREATED_UNINSTALL} "Software\Microsoft\Windows\CurrentVersion\Uninstall"
SectionEnd
