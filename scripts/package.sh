#!/usr/bin/env bash
# Builds the release and writes dist/:
#   vestropa-VERSION-windows-x86.zip, vestropa-VERSION-windows-x64.zip
#   vestropa-VERSION-x86.msi, vestropa-VERSION-x64.msi
#   vestropa_VERSION_amd64.deb, vestropa-VERSION-linux-x86_64.tar.gz
#   SHA256SUMS
# VERSION is project(VERSION) of CMakeLists.txt. Every byte of these files
# follows from the committed sources: time stamps are the last commit's
# time (SOURCE_DATE_EPOCH), no build path enters a built file, archive
# members are sorted with fixed owners and modes.
#
#   scripts/package.sh                  unsigned, reproducible
#   scripts/package.sh --sign CERT.p12  both Windows executables signed
#                                       (Authenticode, SHA-256) before they
#                                       go into the zips and the MSIs, and
#                                       the MSIs signed; the certificate's
#                                       password in VESTROPA_SIGN_PASSWORD
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/package.sh [--sign CERT.p12]" >&2
  exit 2
}
certificate=""
while [ $# -gt 0 ]; do
  case $1 in
    --sign) [ $# -ge 2 ] || usage; certificate=$(realpath "$2"); shift 2 ;;
    --sign=*) certificate=$(realpath "${1#--sign=}"); shift ;;
    *) usage ;;
  esac
done
if [ -n "$certificate" ]; then
  [ -f "$certificate" ] || { echo "package: $certificate: no such file" >&2; exit 1; }
  [ -n "${VESTROPA_SIGN_PASSWORD+set}" ] || { echo "package: set VESTROPA_SIGN_PASSWORD to the certificate's password" >&2; exit 1; }
fi

scripts/install-deps.sh g++ cmake ninja-build git python3 g++-mingw-w64-i686 g++-mingw-w64-x86-64 \
  groff-base dpkg-dev wixl msitools
[ -n "$certificate" ] && scripts/install-deps.sh osslsigncode

# Only the environment the sources ask for: the same time zone, locale and
# file modes in every run.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export TZ=UTC LC_ALL=C.UTF-8
umask 022

for preset in package-linux package-windows-x86 package-windows-x64; do
  echo "== build: $preset"
  cmake --workflow --preset "$preset"
done

version=$(cat build/package-linux/vestropa-version.txt)
stage=build/package-stage
rm -rf "$stage" dist
mkdir -p "$stage" dist

sign() {
  local file=$1
  # The password goes through a pipe, never on a command line.
  osslsigncode sign -pkcs12 "$certificate" -readpass <(printf '%s' "$VESTROPA_SIGN_PASSWORD") \
    -h sha256 -n VESTROPA -in "$file" -out "$file.signed" >/dev/null
  mv "$file.signed" "$file"
}

# All modes from the umask above, all dates the commit's: the archives and
# the package take both from the files.
normalize() {
  chmod -R u+rwX,go+rX,go-w "$1"
  find "$1" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
}

for arch in x86 x64; do
  echo "== vestropa-$version-windows-$arch.zip"
  folder=$stage/vestropa-$version-windows-$arch
  cmake --install "build/package-windows-$arch" --prefix "$folder" --strip >/dev/null
  if [ -n "$certificate" ]; then
    sign "$folder/VESTROPA.exe"
    sign "$folder/vestropa-config.exe"
  fi
  python3 scripts/make_zip.py "dist/vestropa-$version-windows-$arch.zip" "$folder"
  echo "== vestropa-$version-$arch.msi"
  scripts/make-msi.sh "$folder" "$version" "$arch" "dist/vestropa-$version-$arch.msi"
  if [ -n "$certificate" ]; then
    sign "dist/vestropa-$version-$arch.msi"
  fi
done

echo "== vestropa-$version-linux-x86_64.tar.gz"
folder=$stage/vestropa-$version-linux-x86_64
cmake --install build/package-linux --prefix "$folder" --strip >/dev/null
normalize "$folder"
tar --create --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
  --directory="$stage" "vestropa-$version-linux-x86_64" | gzip -9n >"dist/vestropa-$version-linux-x86_64.tar.gz"

echo "== vestropa_${version}_amd64.deb"
scripts/debian-package.sh build/package-linux "$stage/deb" "dist/vestropa_${version}_amd64.deb" "$version"

(cd dist && sha256sum -- *.zip *.msi *.deb *.tar.gz >SHA256SUMS)
echo "== dist/"
cat dist/SHA256SUMS
