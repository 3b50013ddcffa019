#!/usr/bin/env bash
# The Windows Installer package as an administrator deploys it, under Wine's
# msiexec, silently:
#   msi_test.sh WINE_LOADER FOLDER VERSION
# FOLDER holds an installed Windows build of x64 (`cmake --install`) whose
# tool reports VERSION, or is the build tree, installed here first; two packages are made from it with
# scripts/make-msi.sh, VERSION and a later one. Then: install with PRODUCTDIR, upgrade without it, remove, install
# again over the kalverion.ini left behind, and install without PRODUCTDIR.
# WINEPREFIX names the running Wine session's prefix.
set -euo pipefail
loader=$1 folder=$2 version=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
drive_c=${WINEPREFIX:?}/drive_c
work=$(mktemp -d "$drive_c/msi-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
windows_work='C:\'${work##*/}
program_files="$drive_c/Program Files/VESTROPA"
product=$work/Product
windows_product=$windows_work'\Product'
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for tool in wixl msibuild; do
  command -v $tool >/dev/null || { echo "no $tool (Debian's wixl and msitools): skipped"; exit 77; }
done
if [ -f "$folder/CMakeCache.txt" ]; then
  cmake --install "$folder" --prefix "$work/installed" >/dev/null
  folder=$work/installed
fi
"$source_dir/scripts/make-msi.sh" "$folder" "$version" x64 "$work/old.msi"
# Windows Installer compares the first three fields of a version only.
IFS=. read -r major minor build rest <<<"$version"
newer=$major.$minor.$((build + 1))${rest:+.$rest}
"$source_dir/scripts/make-msi.sh" "$folder" "$newer" x64 "$work/new.msi"

msiexec() {
  local status=0
  "$loader" msiexec "$@" /qn >/dev/null 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "msiexec $* ended with $status"
}
# The machine's PATH, one folder a line.
system_path() {
  "$loader" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v PATH 2>/dev/null |
    tr -d '\r' | sed -n 's/^ *PATH *REG_[A-Z_]* *//p' | tr ';' '\n'
}
# How often the installation folder is on it (with or without the
# trailing backslash the installer writes).
on_path() {
  system_path | grep -c -i -x -F -e 'C:\Program Files\VESTROPA\' -e 'C:\Program Files\VESTROPA' || true
}
expect_installed() {
  local what=$1
  for name in vestropa-config.exe vestropa-config.txt VESTROPA.txt vestropa-config.schema.json INSTALL.txt \
    README.md copyright.txt doc/windows.md; do
    [ -f "$program_files/$name" ] || fail "$what: no $name in Program Files\\VESTROPA"
  done
  [ -f "$product/Programs/Bin/VESTROPA.exe" ] || fail "$what: no VESTROPA.exe in PRODUCTDIR\\Programs\\Bin"
  [ "$(on_path)" = 1 ] || fail "$what: the folder is $(on_path) times on the system PATH:"$'\n'"$(system_path)"
  local reported
  reported=$("$loader" "$program_files/vestropa-config.exe" --version 2>/dev/null | tr -d '\r')
  [ "$reported" = "vestropa-config $version" ] || fail "$what: the installed tool says \"$reported\""
}
expect_removed() {
  local what=$1
  [ ! -e "$program_files" ] || fail "$what: Program Files\\VESTROPA still holds $(ls "$program_files")"
  [ ! -e "$product/Programs/Bin/VESTROPA.exe" ] || fail "$what: the launcher is still there"
  [ "$(on_path)" = 0 ] || fail "$what: the folder is still on the system PATH"
}

echo "== install $version with PRODUCTDIR"
msiexec /i "$windows_work\\old.msi" "PRODUCTDIR=$windows_product"
expect_installed "install"
cmp -s "$product/Files/kalverion.ini" "$folder/sample/Files/kalverion.ini" ||
  fail "install: Files\\kalverion.ini is not the sample"

echo "== upgrade to $newer without PRODUCTDIR, kalverion.ini edited"
printf ';GENERAL;\r\n1;LANGUAGE;edited\r\n' >"$product/Files/kalverion.ini"
edited=$(cat "$product/Files/kalverion.ini")
msiexec /i "$windows_work\\new.msi"
expect_installed "upgrade"
[ "$(cat "$product/Files/kalverion.ini")" = "$edited" ] || fail "upgrade: kalverion.ini replaced"
# One product installed: the upgrade took the earlier one away.
registered=$("$loader" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
  tr -d '\r' | grep -c 'DisplayName.*VESTROPA' || true)
[ "$registered" = 1 ] || fail "upgrade: $registered products named VESTROPA registered"

echo "== remove"
msiexec /x "$windows_work\\new.msi"
expect_removed "removal"
[ "$(cat "$product/Files/kalverion.ini" 2>/dev/null)" = "$edited" ] || fail "removal: kalverion.ini not kept"

echo "== install again over the kept kalverion.ini, remove"
msiexec /i "$windows_work\\old.msi" "PRODUCTDIR=$windows_product"
expect_installed "second install"
[ "$(cat "$product/Files/kalverion.ini")" = "$edited" ] || fail "second install: kalverion.ini replaced"
msiexec /x "$windows_work\\old.msi"
expect_removed "second removal"

echo "== install without PRODUCTDIR: the tool only"
rm -rf "$product"
msiexec /i "$windows_work\\old.msi"
[ -f "$program_files/vestropa-config.exe" ] || fail "without PRODUCTDIR: no vestropa-config.exe"
# The folder the product's would default to stays untouched.
[ ! -e "$drive_c/Product" ] || fail "without PRODUCTDIR: C:\\Product made"
msiexec /x "$windows_work\\old.msi"
expect_removed "removal without PRODUCTDIR"

[ "$failures" -eq 0 ] || exit 1
echo "all passed"
