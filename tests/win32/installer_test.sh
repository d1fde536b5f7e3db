#!/usr/bin/env bash
# installer_test.sh WINE_RUN BUILD VERSION PROBE WORK
# Makes the installer with cpack -G NSIS and tries it as a user would, in a
# fresh Wine prefix of its own (Wine's user is an administrator): a silent
# install for all users of an older version, which neither this setup nor
# the uninstaller touches while zuno-cli.exe runs; this one over it, its
# files, shortcut, registry keys, App Paths and PATH (zuno-cli found from
# cmd), zuno.exe started through the .kry and .age associations and the
# Explorer verbs with the file chosen (Dešifrování focused; age the format
# that "Zašifrovat v ZUNO" leads to), a per-user install refused beside
# it, an install over it, and a silent uninstall
# that leaves the registry and the disk as they were; then a fresh install
# for the current user alone (/CURRENTUSER) and its uninstall, and once
# more, replaced by an install for all users.
set -euo pipefail
wineRun=$1 build=$2 version=$3 probe=$4 work=$5

failures=0
fail() { echo "installer_test: $*" >&2; failures=$((failures + 1)); }
step() { printf "+ [%s] %s\n" "$SECONDS" "$*"; }

# A run stopped half-way may have left its prefix's server behind.
[[ -d $work/wine ]] && { WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true; }
rm -rf "$work"
mkdir -p "$work/home" "$work/reg"
# Wine links the prefix's Documents and Desktop into HOME: a scratch one.
export HOME=$work/home XDG_CACHE_HOME=$work/home/.cache XDG_CONFIG_HOME=$work/home/.config \
  XDG_DATA_HOME=$work/home/.local/share
prefix=$work/wine
drive=$prefix/drive_c

step "cpack -G NSIS, and the same as an older version"
(cd "$build" && cpack -G NSIS -B "$work/cpack" >/dev/null &&
  cpack -G NSIS -B "$work/cpack-older" -D CPACK_PACKAGE_VERSION=0.9.0 >/dev/null)
setup=$work/cpack/zuno-$version-win32-setup.exe
older=$(echo "$work"/cpack-older/zuno-*-setup.exe)
[[ -f $setup && -f $older ]] || { echo "installer_test: cpack made no $setup" >&2; exit 1; }

# Its server ends a moment after the last program, so that settle can wait
# for the registry on disk, whatever the caller keeps servers for. A setup
# is done when it ends and reg reads the server's registry, so only the
# uninstaller (which goes on as a copy of itself) and the shell's windows
# are settled after.
export ZUNO_WINE_PERSIST=3
# None of them keeps the FIFO of holdRunning open.
w() { "$wineRun" --prefix "$prefix" "$@" 8>&-; }
settle() { WINEPREFIX=$prefix wineserver -w; }
# Whatever is left running in the prefix ends with the test.
trap '[[ -d $prefix ]] && WINEPREFIX=$prefix wineserver -k 2>/dev/null; true' EXIT
winPath() { local p=${1//\//\\}; echo "Z:$p"; }

# The registry an install touches, as text, and the disk outside Windows'
# own folder and the temporary ones.
keys=('HKLM\Software\Classes' 'HKCU\Software\Classes'
  'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
  'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
  'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths'
  'HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths'
  'HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
  'HKCU\Environment')
# One batch file exports them all: a Wine program each would cost more.
snapshot() { # name
  local i out=$work/$1.txt batch=$work/reg/export.bat
  : >"$out"
  rm -f "$work/reg/$1"-*.reg
  for i in "${!keys[@]}"; do
    printf 'reg export "%s" "%s" /y >nul 2>&1\r\n' "${keys[$i]}" "$(winPath "$work/reg/$1-$i.reg")"
  done >"$batch"
  w cmd /c "$(winPath "$batch")" >/dev/null 2>&1 || true
  for i in "${!keys[@]}"; do
    echo "[${keys[$i]}]" >>"$out"
    if [[ -f $work/reg/$1-$i.reg ]]; then
      iconv -f UTF-16LE -t UTF-8 "$work/reg/$1-$i.reg" | tr -d '\r' >>"$out"
    fi
  done
  (cd "$drive" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | sort) >>"$out"
}
# The value's data, unquoted, from a snapshot; $2 is the key, $3 the value
# name ("@" for the default).
value() {
  awk -v key="[$2]" -v name="$3" '
    /^\[/ { inKey = ($0 == key) ; next }
    inKey {
      split($0, kv, "=")
      n = name == "@" ? "@" : "\"" name "\""
      if (kv[1] == n) { sub(/^[^=]*=/, ""); print; exit }
    }' "$work/$1.txt"
}
# A string as a .reg file writes it: quoted, \ and " escaped.
regString() {
  local text=${1//\\/\\\\}
  echo "\"${text//\"/\\\"}\""
}
expectValue() { # snapshot key name wanted
  local got
  got=$(value "$1" "$2" "$3")
  [[ $got == "$4" ]] || fail "$2 $3 is '$got', expected '$4'"
}

# The window zuno.exe shows for a file opened through the shell names it.
# A verb of every file lives in the class "*", which Explorer reads for any
# file and Wine's ShellExecute only when asked for it.
opensWith() { # verb file [class]
  local out
  if ! out=$(w --gui "$probe" "$1" "$2" ${3:+"$3"}); then
    fail "opening $2 (verb $1) started no window"
  elif ! grep -qF "$2" <<<"${out//$'\r'/}"; then
    fail "opening $2 (verb $1): the window does not show the file: $out"
  fi
}

# The window opened through the verb has its control with that text focused.
opensFocused() { # verb file class focusText
  local out
  out=$(w --gui "$probe" "$1" "$2" "$3") || { fail "opening $2 (verb $1) started no window"; return; }
  out=${out//$'\r'/}
  grep -qF "$2" <<<"$out" || fail "opening $2 (verb $1): the window does not show the file: $out"
  grep -qxF "focus: $4" <<<"$out" || fail "opening $2 (verb $1): '$4' is not focused: $out"
}

# As opensWith; a new user's window encrypts to age, and says so.
opensStrong() { # verb file class
  local out
  out=$(w --gui "$probe" "$1" "$2" "$3") || { fail "opening $2 (verb $1) started no window"; return; }
  out=${out//$'\r'/}
  grep -qF "$2" <<<"$out" || fail "opening $2 (verb $1): the window does not show the file: $out"
  grep -qxF "Formát: age (silná ochrana)" <<<"$out" ||
    fail "opening $2 (verb $1): the window does not encrypt to age: $out"
}

# A command line as cmd takes it, unquoted: uninstall.exe reads its
# _?=FOLDER (which keeps it from running as a copy in the background, whose
# exit code is lost) only so, spaces and all.
asTyped() { # line
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$work/reg/typed.bat"
  w cmd /c "$(winPath "$work/reg/typed.bat")"
}

# Exits with the status wanted, and changes nothing.
refused() { # what wanted command...
  local what=$1 wanted=$2 rc=0
  shift 2
  snapshot before-refusal
  "$@" || rc=$? # reg reads the server's registry: no need to wait for the disk
  [[ $rc == "$wanted" ]] || fail "$what: exit $rc, expected $wanted"
  snapshot after-refusal
  diff -u "$work/before-refusal.txt" "$work/after-refusal.txt" ||
    fail "$what changed the registry or the disk (- before, + after)"
}

# zuno-cli.exe of the install runs, waiting for its password on a FIFO,
# until letGo; the installer sees it by the names it holds.
holdRunning() { # folder
  mkfifo "$work/hold"
  w "C:\\${1//\//\\}\\zuno-cli.exe" decrypt --password-file - 'C:\zuno-test\dopis.txt.kry' \
    <"$work/hold" >/dev/null 2>&1 &
  holder=$!
  exec 8>"$work/hold"
  local tries
  for tries in $(seq 100); do
    w "$probe" --running && return
    sleep 0.1
  done
  fail "zuno-cli.exe does not say that it runs"
}
letGo() {
  exec 8>&-
  wait "$holder" || true
  rm -f "$work/hold"
}

installedAs() { # scope root classes folder startMenu
  local scope=$1 root=$2 folder=$3 menu=$4
  local classes="$root\\Software\\Classes" uninst="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZUNO"
  local dir="C:\\${folder//\//\\}"
  step "$scope: the files and the shortcut"
  for f in zuno.exe zuno-cli.exe uninstall.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt \
    CHANGELOG.txt; do
    [[ -f $drive/$folder/$f ]] || fail "$scope: no $folder/$f"
  done
  [[ -f $drive/$menu/ZUNO.lnk ]] || fail "$scope: no shortcut $menu/ZUNO.lnk"
  [[ $(w "$dir\\zuno-cli.exe" --version | tr -d '\r') == "zuno-cli $version" ]] ||
    fail "$scope: the installed zuno-cli.exe does not say $version"
  [[ $(w cmd /c 'cd /d C:\zuno-test && zuno-cli --version' | tr -d '\r') == "zuno-cli $version" ]] ||
    fail "$scope: cmd does not find zuno-cli on the PATH"

  step "$scope: the registry"
  snapshot "installed-$scope"
  local s=installed-$scope
  local command="\"$dir\\zuno.exe\" \"%1\""
  for ext in kry age; do
    expectValue "$s" "$classes\\.$ext" @ "$(regString "ZUNO.$ext")"
    expectValue "$s" "$classes\\ZUNO.$ext\\DefaultIcon" @ "$(regString "$dir\\zuno.exe,0")"
    expectValue "$s" "$classes\\ZUNO.$ext\\shell\\open\\command" @ "$(regString "$command")"
  done
  for ext in kry age; do
    expectValue "$s" "$classes\\ZUNO.$ext\\shell\\ZUNO.decrypt" @ "$(regString 'Dešifrovat v ZUNO')"
    expectValue "$s" "$classes\\ZUNO.$ext\\shell\\ZUNO.decrypt\\command" @ \
      "$(regString "\"$dir\\zuno.exe\" --decrypt \"%1\"")"
  done
  local appPaths="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths"
  for exe in zuno.exe zuno-cli.exe; do
    expectValue "$s" "$appPaths\\$exe" @ "$(regString "$dir\\$exe")"
    expectValue "$s" "$appPaths\\$exe" Path "$(regString "$dir")"
  done
  expectValue "$s" "$uninst" PathAdded dword:00000001
  expectValue "$s" "$classes\\ZUNO.kry" @ "$(regString 'Soubor zašifrovaný programem ZUNO')"
  expectValue "$s" "$classes\\ZUNO.age" @ "$(regString 'Soubor zašifrovaný ve formátu age')"
  expectValue "$s" "$classes\\*\\shell\\ZUNO.encrypt" @ "$(regString 'Zašifrovat v ZUNO')"
  expectValue "$s" "$classes\\*\\shell\\ZUNO.encrypt\\command" @ "$(regString "$command")"
  expectValue "$s" "$uninst" DisplayName "$(regString ZUNO)"
  expectValue "$s" "$uninst" DisplayVersion "$(regString "$version")"
  expectValue "$s" "$uninst" Publisher "$(regString 'The ZUNO developers')"
  expectValue "$s" "$uninst" DisplayIcon "$(regString "$dir\\zuno.exe,0")"
  expectValue "$s" "$uninst" UninstallString "$(regString "\"$dir\\uninstall.exe\"")"
  expectValue "$s" "$uninst" QuietUninstallString "$(regString "\"$dir\\uninstall.exe\" /S")"
  [[ $(value "$s" "$uninst" EstimatedSize) =~ ^dword:0000[0-9a-f]{4}$ &&
    $(value "$s" "$uninst" EstimatedSize) != dword:00000000 ]] ||
    fail "$scope: EstimatedSize is '$(value "$s" "$uninst" EstimatedSize)'"
}

uninstallLeavesNothing() { # scope folder
  step "$1: uninstall.exe /S"
  w "C:\\${2//\//\\}\\uninstall.exe" /S
  settle
  snapshot "after-$1"
  diff -u "$work/before.txt" "$work/after-$1.txt" ||
    fail "$1: the uninstaller left the registry or the disk changed (- before, + after)"
}

step "a fresh prefix"
w cmd /c exit 0 2>/dev/null
settle
mkdir -p "$drive/zuno-test"
printf 'Milý Karle,\r\n' >"$drive/zuno-test/dopis.txt"
cp "$drive/zuno-test/dopis.txt" "$drive/zuno-test/dopis.txt.kry"
cp "$drive/zuno-test/dopis.txt" "$drive/zuno-test/dopis.txt.age"
# Keys that every Windows has and a fresh Wine prefix lacks until the
# first program writes there.
for key in 'HKCU\Software\Classes' 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
  w reg add "$key" /f >/dev/null
done
snapshot before

allFolder="Program Files/ZUNO"
allMenu="ProgramData/Microsoft/Windows/Start Menu/Programs"
step "the older setup.exe /S; while its zuno-cli.exe runs, neither this one nor the uninstaller"
w "$older" /S # a setup ends when it is done: no need to settle
holdRunning "$allFolder"
refused "setup.exe /S while ZUNO runs" 3 w "$setup" /S
allDir="C:\\${allFolder//\//\\}"
refused "uninstall.exe /S while ZUNO runs" 3 asTyped "\"$allDir\\uninstall.exe\" /S _?=$allDir"
letGo

step "this setup.exe /S over the older one (all users)"
w "$setup" /S
installedAs all HKEY_LOCAL_MACHINE "$allFolder" "$allMenu"

step "all: opened through the shell"
opensWith - 'C:\zuno-test\dopis.txt.kry'
opensWith - 'C:\zuno-test\dopis.txt.age'
opensStrong ZUNO.encrypt 'C:\zuno-test\dopis.txt' '*'
opensFocused ZUNO.decrypt 'C:\zuno-test\dopis.txt.kry' ZUNO.kry '&Dešifrování'
settle

step "all: setup.exe /S /CURRENTUSER beside it is refused"
refused "a per-user install beside the one for all users" 4 w "$setup" /S /CURRENTUSER

step "all: setup.exe /S over it again"
w "$setup" /S
snapshot again
diff -u <(grep -v '^\[' "$work/installed-all.txt") <(grep -v '^\[' "$work/again.txt") ||
  fail "the install over it differs from the one before (- before, + again)"
uninstallLeavesNothing all "$allFolder"

user=$(cd "$drive/users" && ls -d */ | grep -vx 'Public/' | head -n 1)
user=${user%/}
userFolder="users/$user/AppData/Local/Programs/ZUNO"
userMenu="users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
step "setup.exe /S /CURRENTUSER"
w "$setup" /S /CURRENTUSER
installedAs user HKEY_CURRENT_USER "$userFolder" "$userMenu"
uninstallLeavesNothing user "$userFolder"

step "setup.exe /S /CURRENTUSER, then setup.exe /S for all users in its place"
w "$setup" /S /CURRENTUSER
w "$setup" /S
installedAs all HKEY_LOCAL_MACHINE "$allFolder" "$allMenu"
[[ -z $(value installed-all 'HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZUNO' DisplayName) ]] ||
  fail "the per-user install is still listed beside the one for all users"
[[ ! -e $drive/$userFolder ]] || fail "the per-user install's folder is still there"
uninstallLeavesNothing all "$allFolder"

if ((failures)); then
  echo "installer_test: $failures problem(s)" >&2
  exit 1
fi
# The server writes the registry out as it ends; a helper it started may
# still be writing into the prefix for a moment after that.
settle
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
for _ in 1 2 3 4 5; do rm -rf "$work" 2>/dev/null && break; sleep 1; done
echo "installer_test: the installer installs, opens, upgrades and uninstalls cleanly"
