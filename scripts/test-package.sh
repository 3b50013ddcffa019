#!/usr/bin/env bash
# Tests the release as users get it. scripts/package.sh runs in two clean
# clones of this checkout's last commit (uncommitted changes are not part
# of it), in directories of different names, one after the other, the
# second with another umask and time zone: the two dist/ must be the same
# bytes. Then the files themselves: SHA256SUMS; the Debian package (lintian,
# where its files go, its programs run on the sample product tree); the
# tarball (the package's files); both zips (the executable checks; the x64
# launcher runs the sample tree under Wine); and a signed build
# (osslsigncode verify, resources unchanged, the executable checks again). Called by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)

scripts/install-deps.sh git lintian osslsigncode openssl unzip man-db python3 python3-pefile wine wine64 wine64-preloader \
  msitools

work=$(mktemp -d /tmp/vestropa-package-test.XXXXXX)
wine_loader=/usr/lib/wine/wine64
export WINEPREFIX=$work/wine-prefix WINEDEBUG=-all
cleanup() {
  [ -d "$WINEPREFIX" ] && tests/windows/wine_session.sh stop "$wine_loader"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "test-package: $*" >&2
  exit 1
}
# expect_equal WHAT EXPECTED ACTUAL
expect_equal() {
  [ "$2" = "$3" ] || fail "$1: expected"$'\n'"$2"$'\n'"got"$'\n'"$3"
}

echo "== package.sh in two clean clones"
first=$work/first/vestropa
second=$work/second/somewhere/else/vestropa-release
git clone -q --no-local "$source_dir" "$first"
git clone -q --no-local "$source_dir" "$second"
(cd "$first" && scripts/package.sh >"$work/first.log" 2>&1) || { tail -40 "$work/first.log"; fail "package.sh failed"; }
(cd "$second" && umask 077 && TZ=Pacific/Kiritimati scripts/package.sh >"$work/second.log" 2>&1) ||
  { tail -40 "$work/second.log"; fail "package.sh failed in the second clone"; }

dist=$first/dist
version=$(cat "$first/build/package-linux/vestropa-version.txt")
expect_equal "dist/" "SHA256SUMS
vestropa-$version-linux-x86_64.tar.gz
vestropa-$version-windows-x64.zip
vestropa-$version-windows-x86.zip
vestropa-$version-x64.msi
vestropa-$version-x86.msi
vestropa_${version}_amd64.deb" "$(cd "$dist" && LC_ALL=C ls)"
different=0
for file in "$dist"/*; do
  if ! cmp -s "$file" "$second/dist/${file##*/}"; then
    echo "test-package: ${file##*/} differs between the two clones" >&2
    different=1
  fi
done
# The programs as built, before `strip`: a path in the symbols or a time
# stamp the packaged files no longer show would still differ here.
for built in package-linux/launcher/VESTROPA package-linux/config_tool/vestropa-config \
  package-windows-x86/launcher/VESTROPA.exe package-windows-x64/launcher/VESTROPA.exe \
  package-windows-x86/config_tool/vestropa-config.exe package-windows-x64/config_tool/vestropa-config.exe; do
  if ! cmp -s "$first/build/$built" "$second/build/$built"; then
    echo "test-package: build/$built differs between the two clones" >&2
    different=1
  fi
done
[ "$different" -eq 0 ] || fail "the release is not reproducible"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"
echo "same bytes from both clones"

echo "== the Debian package"
deb=$dist/vestropa_${version}_amd64.deb
lintian --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2) || fail "lintian found problems"
expect_equal "package files" "./usr/bin/vestropa-config
./usr/libexec/vestropa/VESTROPA
./usr/share/bash-completion/completions/vestropa-config
./usr/share/doc/vestropa/NEWS.md
./usr/share/doc/vestropa/README.md
./usr/share/doc/vestropa/changelog.gz
./usr/share/doc/vestropa/copyright
./usr/share/doc/vestropa/doc/benchmarks.md
./usr/share/doc/vestropa/doc/building.md
./usr/share/doc/vestropa/doc/editing.md
./usr/share/doc/vestropa/doc/json.md
./usr/share/doc/vestropa/doc/release.md
./usr/share/doc/vestropa/doc/vestropa-config.md
./usr/share/doc/vestropa/doc/windows.md
./usr/share/doc/vestropa/vestropa-config.schema.json
./usr/share/lintian/overrides/vestropa
./usr/share/man/man1/VESTROPA.1.gz
./usr/share/man/man1/vestropa-config.1.gz" "$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | LC_ALL=C sort)"
root=$work/root
dpkg-deb -x "$deb" "$root"
tool=$root/usr/bin/vestropa-config
launcher=$root/usr/libexec/vestropa/VESTROPA
expect_equal "vestropa-config --version" "vestropa-config $version" "$("$tool" --version)"
grep -q '^Copyright: Copyright (C) VESTROPA project$' "$root/usr/share/doc/vestropa/copyright" ||
  fail "the copyright file lacks the maker's notice"
for page in VESTROPA vestropa-config; do
  MANPAGER=cat MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" | grep -q '^EXIT STATUS' ||
    fail "man -l shows no manual page $page(1)"
done
dpkg-deb --field "$deb" Recommends | grep -qw bash-completion ||
  fail "the package does not recommend bash-completion, without which the completion does nothing"
# The completion script as bash loads it: the commands for the first word,
# which the installed tool answers (found on the PATH, as in /usr/bin).
completions=$(PATH="$root/usr/bin:$PATH" bash -c 'source "$1"; COMP_WORDS=(vestropa-config e); COMP_CWORD=1
  _vestropa_config; printf "%s\n" "${COMPREPLY[@]}"' - "$root/usr/share/bash-completion/completions/vestropa-config")
expect_equal "completions of 'e'" $'explain\nencipher' "$completions"

# The sample product tree: Programs/Bin is the working directory; a
# variant program that prints its arguments, one a line. The launcher's
# output is read to its end, which comes when the variant program ends.
tree=$work/tree
cp -r samples/product/. "$tree/"
mkdir -p "$tree/Programs/Bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@"\n' >"$tree/Programs/Bin/VESTROPA_SQLSERVER.EXE"
chmod +x "$tree/Programs/Bin/VESTROPA_SQLSERVER.EXE"
cd "$tree/Programs/Bin"
expect_equal "launcher start" $'-user\n../../Files/kalverion.ini\ntwo words' "$("$launcher" -user other.ini "two words")"
status=0
output=$("$launcher" -user ../../Files/oracle/kalverion.ini third) || status=$?
expect_equal "launcher without its variant program" "Programm konnte nicht ausgefuehrt werden :99" "$output:$status"
expect_equal "vestropa-config get" "MSSQL" "$("$tool" get ../../Files/kalverion.ini)"
"$tool" explain -user other.ini x >/dev/null || fail "explain: the start should succeed"
status=0
"$tool" explain -user ../../Files/oracle/kalverion.ini x >/dev/null || status=$?
expect_equal "explain's status without the variant program" 99 "$status"
cd "$source_dir"
echo "installs, runs the sample tree, lintian clean"

echo "== the tarball"
tarball=$work/tarball
mkdir "$tarball"
tar -xzf "$dist/vestropa-$version-linux-x86_64.tar.gz" -C "$tarball"
unpacked=$tarball/vestropa-$version-linux-x86_64
# The package's programs, documents and completion, in the GNU layout.
for pair in bin/vestropa-config:usr/bin/vestropa-config libexec/vestropa/VESTROPA:usr/libexec/vestropa/VESTROPA \
  share/doc/vestropa/copyright:usr/share/doc/vestropa/copyright share/doc/vestropa/README.md:usr/share/doc/vestropa/README.md \
  share/doc/vestropa/NEWS.md:usr/share/doc/vestropa/NEWS.md \
  share/bash-completion/completions/vestropa-config:usr/share/bash-completion/completions/vestropa-config; do
  cmp -s "$unpacked/${pair%%:*}" "$root/${pair#*:}" || fail "tarball: ${pair%%:*} is not the package's"
done
diff -r "$unpacked/share/doc/vestropa/doc" "$root/usr/share/doc/vestropa/doc" >/dev/null ||
  fail "tarball: the documents of share/doc/vestropa/doc are not the package's"
for page in VESTROPA vestropa-config; do
  gzip -dc "$root/usr/share/man/man1/$page.1.gz" | cmp -s - "$unpacked/share/man/man1/$page.1" ||
    fail "tarball: the manual page $page(1) is not the package's"
done
echo "the package's files"

echo "== the Windows archives"
for arch in x86 x64; do
  unzip -q "$dist/vestropa-$version-windows-$arch.zip" -d "$work/zip-$arch"
  folder=$work/zip-$arch/vestropa-$version-windows-$arch
  expect_equal "$arch zip" "INSTALL.txt
NEWS.md
README.md
VESTROPA.exe
VESTROPA.txt
copyright.txt
doc/benchmarks.md
doc/building.md
doc/editing.md
doc/json.md
doc/release.md
doc/vestropa-config.md
doc/windows.md
sample/Files/kalverion.ini
vestropa-config.exe
vestropa-config.schema.json
vestropa-config.txt" "$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
  # Every text file with CR LF line ends, as Notepad shows them: no LF
  # without its CR.
  for text in INSTALL.txt NEWS.md README.md VESTROPA.txt copyright.txt vestropa-config.schema.json vestropa-config.txt \
    sample/Files/kalverion.ini $(cd "$folder" && echo doc/*.md); do
    [ "$(tr -cd '\n' <"$folder/$text" | wc -c)" -gt 0 ] || fail "$arch zip: $text is empty"
    [ "$(grep -c $'[^\r]$\|^$' "$folder/$text")" -eq 0 ] || fail "$arch zip: $text has a line without CR LF"
  done
  grep -q "certutil -hashfile vestropa-$version-windows-$arch.zip SHA256" "$folder/INSTALL.txt" ||
    fail "$arch zip: INSTALL.txt does not name its own archive"
  cmp -s "$folder/sample/Files/kalverion.ini" samples/product/Files/kalverion.ini ||
    fail "$arch zip: the sample kalverion.ini differs from samples/product/Files/kalverion.ini"
  tests/windows/check_executable.py --machine "$arch" --version "$version" --shipped \
    "$folder/VESTROPA.exe" "$folder/vestropa-config.exe"
  grep -q '^EXIT STATUS' "$folder/vestropa-config.txt" || fail "$arch zip: the manual page text lacks its sections"
done

# The x64 launcher on the sample tree under Wine, in a prefix of its own,
# starting the sample variant program the clone built beside the package.
tests/windows/wine_session.sh start "$wine_loader"
wine_tree=$work/wine-tree
cp -r samples/product/. "$wine_tree/"
mkdir -p "$wine_tree/Programs/Bin"
cp "$work/zip-x64/vestropa-$version-windows-x64/VESTROPA.exe" "$wine_tree/Programs/Bin/"
cp "$first/build/package-windows-x64/samples/variant/vestropa_variant_program.exe" \
  "$wine_tree/Programs/Bin/VESTROPA_SQLSERVER.EXE"
report=$(cd "$wine_tree/Programs/Bin" && "$wine_loader" VESTROPA.exe -user other.ini "two words" | tr -d '\r')
for line in "argument 1: [-user]" 'argument 2: [..\..\Files\kalverion.ini]' "argument 3: [two words]"; do
  grep -qF "$line" <<<"$report" || fail "Windows launcher under Wine: no \"$line\" in"$'\n'"$report"
done
grep -qi 'holds open: .*kalverion.ini' <<<"$report" ||
  fail "Windows launcher under Wine: the variant program holds no kalverion.ini open:"$'\n'"$report"
echo "both pass the executable checks; the x64 launcher runs the sample tree under Wine"

echo "== the MSIs"
# What the package holds and where, as msiinfo reads the tables; the
# installation itself is tried in the windows-x64 stage (tests/windows/msi_test.sh).
for arch in x86 x64; do
  msi=$dist/vestropa-$version-$arch.msi
  expect_equal "$arch MSI files" "INSTALL.txt
NEWS.md
README.md
VESTROPA.exe
VESTROPA.txt
benchmarks.md
building.md
copyright.txt
editing.md
json.md
kalverion.ini
release.md
vestropa-config.exe
vestropa-config.md
vestropa-config.schema.json
vestropa-config.txt
windows.md" "$(msiinfo export "$msi" File | tail -n +4 | cut -f3 | sed 's/.*|//' | LC_ALL=C sort)"
  template=$([ "$arch" = x86 ] && echo Intel || echo x64)
  msiinfo suminfo "$msi" | grep -q "^Template: $template;1033" || fail "$arch MSI: not marked for $arch"
done
echo "both MSIs hold the archive's files"

echo "== signed"
# A throwaway self-signed certificate for code signing; it is its own CA.
export VESTROPA_SIGN_PASSWORD="throwaway password"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/certificate.pem" -days 2 \
  -subj "/CN=VESTROPA test signing" -addext "extendedKeyUsage=codeSigning" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/certificate.pem" -out "$work/certificate.p12" \
  -passout env:VESTROPA_SIGN_PASSWORD
# The first clone's build trees are reused: only the packaging runs again.
(cd "$first" && scripts/package.sh --sign "$work/certificate.p12" >"$work/signed.log" 2>&1) ||
  { tail -40 "$work/signed.log"; fail "package.sh --sign failed"; }
for arch in x86 x64; do
  unzip -q "$dist/vestropa-$version-windows-$arch.zip" -d "$work/signed-$arch"
  for name in VESTROPA.exe vestropa-config.exe; do
    signed=$work/signed-$arch/vestropa-$version-windows-$arch/$name
    osslsigncode verify -CAfile "$work/certificate.pem" -in "$signed" >"$work/verify.log" 2>&1 ||
      { cat "$work/verify.log"; fail "$arch $name: the signature does not verify"; }
    grep -q '^Message digest algorithm *: SHA256' "$work/verify.log" || fail "$arch $name: not signed with SHA-256"
    tests/packaging/check_signed.py "$work/zip-$arch/vestropa-$version-windows-$arch/$name" "$signed"
  done
  tests/windows/check_executable.py --machine "$arch" --version "$version" --shipped \
    "$work/signed-$arch/vestropa-$version-windows-$arch/VESTROPA.exe" \
    "$work/signed-$arch/vestropa-$version-windows-$arch/vestropa-config.exe"
done
for arch in x86 x64; do
  osslsigncode verify -CAfile "$work/certificate.pem" -in "$dist/vestropa-$version-$arch.msi" >"$work/verify.log" 2>&1 ||
    { cat "$work/verify.log"; fail "vestropa-$version-$arch.msi: the signature does not verify"; }
done
for file in "vestropa_${version}_amd64.deb" "vestropa-$version-linux-x86_64.tar.gz"; do
  cmp -s "$dist/$file" "$second/dist/$file" || fail "$file changed with --sign"
done
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the signed files"
echo "signatures verify; resources unchanged"
echo "test-package: all passed"
