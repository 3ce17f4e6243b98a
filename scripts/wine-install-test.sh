#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows installer (scripts/package-windows.sh) and tries it under Wine in a
# brand-new prefix, silently (/S), three times: for the current user; for the current user
# with vyxconv's folder added to a PATH that already holds other entries; and for all users
# (Wine runs everything with administrator rights) with the system's PATH. In between, with
# a PATH too long for it to change safely, it must leave that PATH alone. Each time it
# checks the installed files, the Start menu shortcut, the uninstall key, the "Open with"
# registration and the PATH, runs the installed vyxconv.exe on a word list and on "*.txt" in
# a folder of several, then uninstalls silently and checks that the files and the registry
# are as they were before. The first time it also starts the installed vyxgen.exe with a word
# list and closes it. Between the first two it installs an older build (1.2.0, every file
# different) and, with its window open, installs over it silently and with the wizard (driven
# by its keys) and uninstalls: nothing may change until the window is closed, and then every
# file must be the new one. It also checks both programs' manifests. Runs on a virtual screen
# (xvfb-run), since the installer and the window need one.
#   scripts/wine-install-test.sh [SUMMARY-FILE]
# Appends "wine-install PASSED 0 FAILED" to SUMMARY-FILE when given. Needs the Linux build in
# build/ (its vyxconv writes the expected card files).
set -euo pipefail
if [ -z "${VYX_ON_VIRTUAL_SCREEN:-}" ]; then
    VYX_ON_VIRTUAL_SCREEN=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
        bash "$0" "$@"
fi
cd "$(dirname "$0")/.."
root=$PWD
summary=${1:-/dev/null}
linux_vyxconv=$root/build/bin/vyxconv

bash scripts/package-windows.sh >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows-release/CMakeCache.txt)
setup=$root/dist/vyxgen-$version-setup.exe
stage=$root/build-windows-release/stage

work=$(mktemp -d)
export WINEPREFIX=$work/prefix
export HOME=$work/home  # Wine links the profile's folders into it; keep them out of the real one
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"  # no menu entries on Linux
export LC_ALL=C.UTF-8 LANG=C.UTF-8  # names in any script; English, code page 1252
mkdir -p "$HOME"
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
app_pid=
cleanup() {
    [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
check() {  # [detail=TEXT] check DESCRIPTION COMMAND...  (TEXT is shown on failure)
    local description=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok: $description"
    else
        failed=$((failed + 1))
        echo "FAILED: $description" >&2
        [ -z "${detail:-}" ] || printf '%s\n' "$detail" | sed 's/^/    /' >&2
    fi
}

wine() { "$root/scripts/wine.sh" "$@"; }
# Waits for every program in the prefix to end, and Wine to write its registry files.
settle() { "$wineserver" -w; }
# A path on drive C: as Linux sees it.
unix_path() {
    local path=${1#[Cc]:\\}
    printf '%s\n' "$WINEPREFIX/drive_c/${path//\\//}"
}

# Reads registry keys, each with one "reg query" in a single cmd (Wine starts a program
# slowly), into $registry: a line "KEY" for each key there is, and "KEY<TAB>NAME<TAB>TYPE<TAB>DATA"
# for each of its values, KEY in lower case with its root abbreviated (hkcu\environment).
registry=
read_registry() {
    # One argument a word: Wine quotes those with blanks for cmd, and escapes quotes of its
    # own in a way cmd does not read.
    local command=() key
    for key in "$@"; do
        command+=(reg query "$key" "&")
    done
    unset 'command[-1]'
    registry=$({ wine cmd /c "${command[@]}" 2>/dev/null || true; } | tr -d '\r' | awk '
        /^HKEY_/ {
            key = $0
            sub(/^HKEY_CURRENT_USER/, "HKCU", key)
            sub(/^HKEY_LOCAL_MACHINE/, "HKLM", key)
            sub(/^HKEY_CLASSES_ROOT/, "HKCR", key)
            key = tolower(key)
            print key
            next
        }
        /^    [^ ]/ {
            line = substr($0, 5)
            split(line, part, "    ")
            data = substr(line, length(part[1]) + length(part[2]) + 9)
            print key "\t" part[1] "\t" part[2] "\t" data
        }')
}
# The values of a key read last, one "NAME<TAB>TYPE<TAB>DATA" line each.
values_of() {
    # Through the environment: awk -v would take the backslashes for escapes.
    printf '%s\n' "$registry" |
        key=${1,,} awk -F '\t' 'NF > 1 && $1 == ENVIRON["key"] { print $2 "\t" $3 "\t" $4 }'
}
key_exists() { printf '%s\n' "$registry" | grep -qxF "${1,,}"; }
key_absent() { ! key_exists "$1"; }
# has_value VALUES NAME TYPE DATA
has_value() { printf '%s\n' "$1" | grep -qxF "$2"$'\t'"$3"$'\t'"$4"; }
value_data() { printf '%s\n' "$1" | name=$2 awk -F '\t' '$1 == ENVIRON["name"] { print $3 }'; }
same_file() { cmp -s "$1" "$2"; }
# The program .txt files open with, as the merged view and under one root key show it.
txt_programs() {
    value_data "$(values_of 'HKCR\.txt')" "(Default)"
    value_data "$(values_of "$1\Software\Classes\.txt")" "(Default)"
}
# "TYPE<TAB>DATA" of the value named Path, in any letter case, under a key.
path_of() { values_of "$1" | awk -F '\t' 'tolower($1) == "path" { print $2 "\t" $3 }'; }

# The registry and drive C:, as they are between runs, to compare with after uninstalling:
# each registry line after its key. Left out is what changes by itself: the registry files'
# timestamps, the temporary folder, what Wine keeps of its own, of the display, of the
# network and of the shell's state, and the renaming Wine does at its next start (where
# NSIS's uninstaller leaves the copy of itself it ran from, as on Windows).
volatile_keys=$work/volatile-keys
cat >"$volatile_keys" <<'EOF'
[Software\Wine\
[Software\Microsoft\Windows\CurrentVersion\Explorer\
[Software\Microsoft\Windows\ShellNoRoam\
[Software\Microsoft\Windows NT\CurrentVersion\NetworkCards
[System\CurrentControlSet\Control\Class\
[System\CurrentControlSet\Control\Video\
[System\CurrentControlSet\Control\Session Manager]|"PendingFileRenameOperations"
EOF
snapshot() {  # snapshot NAME
    settle
    local file
    for file in user.reg system.reg; do
        sed -e 's/^\(\[.*\]\) [0-9]*$/\1/' -e '/^#time=/d' -e 's/\\\\/\\/g' "$WINEPREFIX/$file" |
            awk '/^\[/ { key = $0 } { print key "|" $0 }' |
            grep -vF -f "$volatile_keys" >"$work/$1.$file" || true
    done
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path './users/*/AppData/Local/Temp' -prune \
        -o -path './users/*/Temp' -prune -o -print | sort) >"$work/$1.files"
}
unchanged_since() {  # unchanged_since NAME
    local name=$1 file same=0
    snapshot after
    for file in user.reg system.reg files; do
        if ! diff -u "$work/$name.${file}" "$work/after.${file}" >"$work/diff" 2>&1; then
            echo "--- $file changed:" >&2
            head -n 40 "$work/diff" >&2
            same=1
        fi
    done
    return "$same"
}

# Word lists to convert, with what the Linux vyxconv writes for them.
lists=$work/lists
mkdir -p "$lists"
printf 'Животные\r\ndog\tсобака\r\n' >"$lists/animals.txt"
printf 'Урок 1\r\none\tодин\r\n' >"$lists/урок 1.txt"
printf 'Урок 2\r\ntwo\tдва\r\n' >"$lists/Урок 2.txt"
printf 'Урок 10\r\nten\tдесять\r\n' >"$lists/урок 10.txt"
printf '\xEF\xBB\xBFOld [draft]\r\ncat\tкошка\r\n' >"$lists/Old [draft].TXT"
expected=$work/expected
cp -r "$lists" "$expected"
(cd "$expected" && "$linux_vyxconv" ./*.txt ./*.TXT)
cards_match() {  # every card file in the lists folder is the Linux one
    local list
    for list in "$lists"/*.txt "$lists"/*.TXT; do
        same_file "${list%.*}.vyx" "$(dirname "$list")/../expected/$(basename "${list%.*}").vyx" ||
            return 1
    done
}
reset_lists() { rm -f "$lists"/*.vyx; }
lists_windows="Z:${lists//\//\\}"  # Wine's drive Z: is /

# The fresh prefix, and where things go in it.
{
    read -r user_programs
    read -r documents
    read -r appdata
    read -r program_data
    read -r program_files
    read -r temp_folder
} < <(wine cmd /c 'echo %LOCALAPPDATA%\Programs&echo %USERPROFILE%\Documents&echo %APPDATA%&echo %ProgramData%&echo %ProgramW6432%&echo %TEMP%' 2>/dev/null | tr -d '\r')
setup_log=$(unix_path "$temp_folder\vyxgen-setup.log")

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\vyxgen'
application_key='Software\Classes\Applications\vyxgen.exe'
open_with_key='Software\Classes\.txt\OpenWithList\vyxgen.exe'
system_environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'

# One silent installation and uninstallation, checked.
#   try_installer MODE OPTIONS...   (MODE: user or machine)
try_installer() {
    local mode=$1
    shift
    local root_key folder start_menu path_key start_in
    if [ "$mode" = machine ]; then
        root_key=HKLM folder="$program_files\\vyxgen" path_key=$system_environment
        start_menu="$program_data\\Microsoft\\Windows\\Start Menu\\Programs"
        start_in='%USERPROFILE%\Documents'
    else
        root_key=HKCU folder="$user_programs\\vyxgen" path_key='HKCU\Environment'
        start_menu="$appdata\\Microsoft\\Windows\\Start Menu\\Programs"
        start_in=$documents
    fi
    local adds_path=0
    [[ " $* " == *" /AddToPath "* ]] && adds_path=1
    local label="$mode${*:+ $*}"

    snapshot before
    read_registry 'HKCR\.txt' "$root_key\\Software\\Classes\\.txt" "$path_key"
    local txt_programs_before path_before
    txt_programs_before=$(txt_programs "$root_key")
    path_before=$(path_of "$path_key")

    check "$label: the installer succeeds" wine "$setup" /S "$@"
    settle  # Wine may report the end of a program before its last registry writes land
    read_registry "$root_key\\$uninstall_key" "$root_key\\$application_key" \
        "$root_key\\$application_key\\shell\\open\\command" "$root_key\\$application_key\\SupportedTypes" \
        "$root_key\\$open_with_key" 'HKCR\.txt' "$root_key\\Software\\Classes\\.txt" "$path_key"
    local installed
    installed=$(unix_path "$folder")
    check "$label: the programs and the licence are in $folder" \
        eval 'same_file "$installed/vyxgen.exe" "$stage/vyxgen.exe" &&
              same_file "$installed/vyxconv.exe" "$stage/vyxconv.exe" &&
              same_file "$installed/LICENSE.txt" "$stage/LICENSE.txt" &&
              [ -f "$installed/uninstall.exe" ]'
    check "$label: nothing else is in it" \
        eval '[ "$(ls "$installed" | tr "\n" " ")" = "LICENSE.txt uninstall.exe vyxconv.exe vyxgen.exe " ]'

    local shortcut
    shortcut="$(unix_path "$start_menu")/VYX Card Generator.lnk"
    check "$label: the Start menu shortcut is there" test -f "$shortcut"
    check "$label: the shortcut starts vyxgen.exe in $start_in" \
        eval 'strings -el "$shortcut" | grep -qF "$folder\\vyxgen.exe" &&
              strings -el "$shortcut" | grep -qF "$start_in"'

    local values
    values=$(values_of "$root_key\\$uninstall_key")
    detail=$values check "$label: the uninstall key names the program" \
        eval 'has_value "$values" DisplayName REG_SZ "VYX Card Generator" &&
              has_value "$values" DisplayVersion REG_SZ "$version" &&
              has_value "$values" Publisher REG_SZ "vyxgen developers" &&
              has_value "$values" DisplayIcon REG_SZ "$folder\\vyxgen.exe,0"'
    detail=$values check "$label: the uninstall key says how to uninstall" \
        eval 'has_value "$values" UninstallString REG_SZ "\"$folder\\uninstall.exe\"" &&
              has_value "$values" QuietUninstallString REG_SZ "\"$folder\\uninstall.exe\" /S" &&
              has_value "$values" NoModify REG_DWORD 0x1 &&
              has_value "$values" NoRepair REG_DWORD 0x1'
    local size
    size=$(value_data "$values" EstimatedSize)
    detail=$values check "$label: the estimated size is the files' (${size:-none})" \
        eval 'kilobytes=$(du -sk --apparent-size "$installed" | cut -f1) &&
              [ -n "$size" ] && [ $((size)) -ge $((kilobytes * 95 / 100)) ] && [ $((size)) -le "$kilobytes" ]'

    check "$label: vyxgen.exe opens .txt files from \"Open with\"" \
        eval 'has_value "$(values_of "$root_key\\$application_key\\shell\\open\\command")" "(Default)" REG_SZ "\"$folder\\vyxgen.exe\" \"%1\"" &&
              has_value "$(values_of "$root_key\\$application_key")" FriendlyAppName REG_SZ "VYX Card Generator" &&
              has_value "$(values_of "$root_key\\$application_key\\SupportedTypes")" .txt REG_SZ "" &&
              key_exists "$root_key\\$open_with_key"'
    check "$label: .txt files keep their default program" \
        eval '[ "$(txt_programs "$root_key")" = "$txt_programs_before" ]'

    local path_now
    path_now=$(path_of "$path_key")
    if [ "$adds_path" = 1 ]; then
        local expected_path
        if [ -n "$path_before" ]; then
            expected_path="REG_EXPAND_SZ"$'\t'"$(printf '%s' "$path_before" | cut -f2);$folder"
        else
            expected_path="REG_EXPAND_SZ"$'\t'"$folder"
        fi
        detail="$path_now" check "$label: the folder is added to the end of the PATH" \
            [ "$path_now" = "$expected_path" ]
        check "$label: a new console finds vyxconv on the PATH" \
            eval 'reset_lists && wine cmd /c "cd /d $lists_windows && vyxconv *.txt" >/dev/null 2>&1 &&
                  same_file "$lists/animals.vyx" "$expected/animals.vyx"'
    else
        detail="$path_now" check "$label: the PATH is left alone" [ "$path_now" = "$path_before" ]
    fi

    # The installed vyxconv.exe: one list, then a pattern, which it expands itself.
    reset_lists
    check "$label: the installed vyxconv.exe converts a word list" \
        eval '(cd "$lists" && wine "$installed/vyxconv.exe" animals.txt) &&
              same_file "$lists/animals.vyx" "$expected/animals.vyx"'
    reset_lists
    local messages
    messages=$(cd "$lists" && wine "$installed/vyxconv.exe" "*.txt" "*.md" 2>&1 | tr -d '\r' || true)
    check "$label: vyxconv.exe \"*.txt\" converts every list in the folder" cards_match
    detail=$messages check "$label: a pattern that matches nothing is named" \
        [ "$messages" = "vyxconv: *.md: no file matches" ]
    reset_lists

    if [ "$mode" = user ] && [ "$adds_path" = 0 ]; then
        # The window does not take a word list from its arguments yet; it must start with
        # one and close when asked.
        (cd "$lists" && exec "$root/scripts/wine.sh" "$installed/vyxgen.exe" "$lists_windows\\animals.txt") \
            >/dev/null 2>&1 &
        app_pid=$!
        window_opens() { xdotool search --onlyvisible --name '^VYX Card Generator' >/dev/null 2>&1; }
        wait_for() { local i; for i in $(seq 150); do "$@" && return 0; sleep 0.2; done; return 1; }
        check "$label: the installed vyxgen.exe opens its window, given a word list" wait_for window_opens
        wine taskkill /im vyxgen.exe >/dev/null 2>&1 || true
        app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
        check "$label: the window closes when asked" wait_for app_ended
        app_pid=
    fi

    # Uninstalling as "Apps" does it without asking: the quiet command, a quoted program and
    # its options. The uninstaller runs on from a copy of itself; settle waits for that.
    local quiet program options
    quiet=$(value_data "$values" QuietUninstallString)
    program=${quiet#\"}
    program=${program%%\"*}
    options=${quiet##*\" }
    # shellcheck disable=SC2086  # the options are separate words
    check "$label: the uninstaller succeeds" wine "$program" $options
    settle
    read_registry "$root_key\\$uninstall_key" "$root_key\\$application_key" "$root_key\\$open_with_key" \
        "$path_key"
    check "$label: the folder is gone" test ! -e "$installed"
    check "$label: the shortcut is gone" test ! -e "$shortcut"
    check "$label: the uninstall and \"Open with\" keys are gone" \
        eval 'key_absent "$root_key\\$uninstall_key" && key_absent "$root_key\\$application_key" &&
              key_absent "$root_key\\$open_with_key"'
    path_now=$(path_of "$path_key")
    detail="$path_now" check "$label: the PATH is as it was" [ "$path_now" = "$path_before" ]
    check "$label: the registry and drive C: are as they were" unchanged_since before
}

# A PATH longer than the installer's strings hold (1024 characters) cannot be written back
# whole: it must stay as it is, and the uninstaller must not touch it either.
try_long_path() {
    local label="user /AddToPath, a PATH too long to change" long
    long="C:\\Tools$(printf ';C:\\Some Program %04d\\bin' $(seq 50))"
    wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$long" /f >/dev/null 2>&1
    snapshot before
    check "$label: the installer succeeds" wine "$setup" /S /AddToPath
    settle
    read_registry 'HKCU\Environment' "HKCU\\$uninstall_key"
    local path_now
    path_now=$(path_of 'HKCU\Environment')
    check "$label: the PATH is left alone" [ "$path_now" = "REG_EXPAND_SZ"$'\t'"$long" ]
    check "$label: no PATH entry is recorded" \
        [ -z "$(value_data "$(values_of "HKCU\\$uninstall_key")" PathEntry)" ]
    check "$label: the uninstaller succeeds" wine "$user_programs\\vyxgen\\uninstall.exe" /S
    check "$label: the registry and drive C: are as they were" unchanged_since before
}

# Installing over a running copy, and uninstalling it, must change nothing until the window is
# closed. The copy running is an older version, so that every installed file tells which
# version it is: the same files with bytes appended (a program runs with data after its
# sections), installed by the same installer built as version 1.2.0.
old_stage=$work/old-stage
mkdir -p "$old_stage"
for file in vyxgen.exe vyxconv.exe LICENSE.txt; do
    { cat "$stage/$file"; printf 'old'; } >"$old_stage/$file"
done
old_setup=$work/vyxgen-1.2.0-setup.exe
makensis -V1 -INPUTCHARSET UTF8 -DVERSION=1.2.0 -DSTAGE="$old_stage" -DOUTFILE="$old_setup" \
    "-DCOPYRIGHT=$(grep -m 1 '^Copyright ' LICENSE)" packaging/windows/vyxgen.nsi >/dev/null
# Both programs declare the user's own rights (so that Windows never takes either for an
# installer and asks for an administrator) and paths longer than MAX_PATH.
manifest_says() {  # manifest_says PROGRAM.exe
    grep -aq '<requestedExecutionLevel level="asInvoker"' "$1" &&
        grep -aq '<longPathAware [^>]*>true</longPathAware>' "$1"
}
for program in vyxgen.exe vyxconv.exe; do
    check "$program's manifest asks for no elevation and for long paths" manifest_says "$stage/$program"
done
# The zip's own documents are not in the programs' folder, where the window, started from
# it, would list them as word lists.
zip_top_level=$(zip -sf "$root/dist/vyxgen-$version-windows-x64.zip" | sed -n 's/^  //p' | grep -v /)
detail=$zip_top_level check "the zip holds no .txt file beside the programs" \
    eval '! printf "%s\n" "$zip_top_level" | grep -qi "\.txt$" &&
          [ "$(printf "%s\n" "$zip_top_level" | sort | tr "\n" " ")" = "vyxconv.exe vyxgen.exe " ]'
installed_from() {  # installed_from FOLDER STAGE: the programs and licence are STAGE's
    local file
    for file in vyxgen.exe vyxconv.exe LICENSE.txt; do
        same_file "$1/$file" "$2/$file" || return 1
    done
    [ -f "$1/uninstall.exe" ]
}
wait_for() { local i; for i in $(seq 150); do "$@" && return 0; sleep 0.2; done; return 1; }
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
start_window() {  # start_window FOLDER: the installed vyxgen.exe, until its window shows
    (cd "$lists" && exec "$root/scripts/wine.sh" "$1/vyxgen.exe") >/dev/null 2>&1 &
    app_pid=$!
    wait_for xdotool search --onlyvisible --name '^VYX Card Generator' >/dev/null
}
close_window() {  # as the user would, or else by force; fails when neither ends it
    wine taskkill /im vyxgen.exe >/dev/null 2>&1 || true
    wait_for app_ended || { wine taskkill /f /im vyxgen.exe >/dev/null 2>&1 || true; }
    wait_for app_ended || return 1
    app_pid=
}
installed_version() {  # the uninstall entry's version; cmd, under load, may answer nothing
    local attempt
    for attempt in 1 2 3; do
        read_registry "HKCU\\$uninstall_key"
        [ -n "$registry" ] && break
    done
    value_data "$(values_of "HKCU\\$uninstall_key")" DisplayVersion
}
# The wizard's windows, the question box included: their captions start alike.
setup_windows() { xdotool search --onlyvisible --name '^VYX Card Generator Setup' 2>/dev/null | wc -l; }
press() {  # press KEY...: to the wizard's newest window
    local window
    window=$(xdotool search --onlyvisible --name '^VYX Card Generator Setup' 2>/dev/null | tail -n 1)
    [ -z "$window" ] || xdotool windowfocus --sync "$window" key "$@" >/dev/null 2>&1 || true
}

try_running_copy() {
    local label="over a running copy" folder="$user_programs\\vyxgen" installed
    installed=$(unix_path "$folder")
    snapshot before
    check "$label: version 1.2.0 installs" wine "$old_setup" /S
    check "$label: its window opens" start_window "$installed"

    rm -f "$setup_log"
    local status=0
    wine "$setup" /S || status=$?  # no settle: it would wait for the window to end
    check "$label: /S fails with exit code 32 (it was $status)" [ "$status" = 32 ]
    check "$label: /S leaves version 1.2.0's files" installed_from "$installed" "$old_stage"
    check "$label: /S leaves the uninstall entry at 1.2.0" [ "$(installed_version)" = 1.2.0 ]
    detail=$(cat "$setup_log" 2>/dev/null) check "$label: /S says why in %TEMP%\\vyxgen-setup.log" \
        grep -q 'is running from' "$setup_log"

    # The wizard, by its buttons' keys (no window manager here: the keys go to the window
    # given the focus): Alt+N Next, Alt+A I Agree, Alt+I Install, pressed again until the
    # question about the open program shows as a second window.
    wine "$setup" >/dev/null 2>&1 &
    local setup_pid=$! i
    wait_for eval '[ "$(setup_windows)" -ge 1 ]'
    for i in $(seq 15); do
        [ "$(setup_windows)" -ge 2 ] && break
        press alt+n alt+a alt+i
        sleep 1
    done
    check "$label: the wizard asks for the program to be closed" [ "$(setup_windows)" -ge 2 ]
    check "$label: while it asks, version 1.2.0's files stay" installed_from "$installed" "$old_stage"
    check "$label: the window closes" close_window
    # Retry, then Finish.
    for i in $(seq 15); do
        kill -0 "$setup_pid" 2>/dev/null || break
        press alt+r alt+f
        sleep 1
    done
    # Stuck on a page: ended, to fail below.
    kill -0 "$setup_pid" 2>/dev/null && wine taskkill /f /im "${setup##*/}" >/dev/null 2>&1
    status=0
    wait "$setup_pid" || status=$?
    settle
    check "$label: after Retry the wizard succeeds (exit code $status)" [ "$status" = 0 ]
    check "$label: every file is the new version's" installed_from "$installed" "$stage"
    check "$label: the uninstall entry says $version" [ "$(installed_version)" = "$version" ]

    label="uninstalling a running copy"
    check "$label: its window opens" start_window "$installed"
    rm -f "$setup_log"
    # In place (_?=), so that the exit code is the uninstaller's own, not that of the first
    # copy, which only starts the real one from the temporary folder.
    status=0
    wine "$installed/uninstall.exe" /S "_?=$folder" || status=$?
    check "$label: /S fails with exit code 32 (it was $status)" [ "$status" = 32 ]
    check "$label: every file stays" installed_from "$installed" "$stage"
    local entry
    entry=$(installed_version)
    detail="version: ${entry:-none}" check "$label: the uninstall entry stays" \
        [ "$entry" = "$version" ]
    check "$label: /S says why in %TEMP%\\vyxgen-setup.log" grep -q 'is running from' "$setup_log"
    check "$label: the window closes" close_window
    check "$label: closed, it uninstalls" wine "$installed/uninstall.exe" /S
    settle
    check "$label: then the registry and drive C: are as they were" unchanged_since before
}

try_installer user
try_running_copy
try_long_path
# A PATH and a program for .txt files of the user's own, which must stay as they are.
wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\Tools;%USERPROFILE%\bin' /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Classes\.txt' /ve /d txtfile /f >/dev/null 2>&1
try_installer user /AddToPath
try_installer machine /AllUsers /AddToPath

echo "installer under Wine: $passed passed, $failed failed"
echo "wine-install $passed 0 $failed" >>"$summary"
[ "$failed" -eq 0 ]
