#!/usr/bin/env bash
# Makes the Debian package from a built tree, as debhelper would, without a
# debian/ source directory:
#   debian-package.sh BUILD_DIR ROOT PACKAGE.deb VERSION
# installs BUILD_DIR into ROOT/usr, compresses the manual page and the
# changelog, writes DEBIAN/control (dependencies from dpkg-shlibdeps) and
# DEBIAN/md5sums, and builds PACKAGE.deb, owned by root, dated
# SOURCE_DATE_EPOCH. Called by scripts/package.sh.
set -euo pipefail
build=$1 root=$(realpath -m "$2") package=$3 version=$4
packaging=$(cd "$(dirname "$0")/../packaging" && pwd)
: "${SOURCE_DATE_EPOCH:?}"

changelog_version=$(dpkg-parsechangelog --file "$packaging/changelog" --show-field Version)
if [ "$changelog_version" != "$version" ]; then
  echo "debian-package: packaging/changelog starts with $changelog_version, the project is $version:" \
    "add an entry for $version" >&2
  exit 1
fi

rm -rf "$root"
cmake --install "$build" --prefix "$root/usr" --strip >/dev/null
docs=$root/usr/share/doc/vestropa
gzip -9n "$root/usr/share/man/man1/VESTROPA.1" "$root/usr/share/man/man1/vestropa-config.1"
# A native package: its changelog is the package's own.
gzip -9nc "$packaging/changelog" >"$docs/changelog.gz"
install -D -m 644 "$packaging/lintian-overrides" "$root/usr/share/lintian/overrides/vestropa"

# dpkg-shlibdeps wants a debian/control naming the package, and warns that
# the binaries lie outside debian/, where debhelper would have put them;
# the launcher is static and needs nothing.
shlibs=$(mktemp -d)
trap 'rm -rf "$shlibs"' EXIT
mkdir "$shlibs/debian"
printf 'Source: vestropa\n\nPackage: vestropa\nArchitecture: amd64\n' >"$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O -e"$root/usr/bin/vestropa-config" \
  2> >(grep -v 'should already be installed' >&2))
depends=${depends#shlibs:Depends=}

chmod -R u+rwX,go+rX,go-w "$root"
# Installed-Size as dpkg-gencontrol counts it: KiB per file, rounded up,
# and one for each directory.
installed_size=$(find "$root/usr" \( -type f -printf '%s\n' \) -o \( -type d -printf '1024\n' \) |
  awk '{ total += int(($1 + 1023) / 1024) } END { print total }')

mkdir -p "$root/DEBIAN"
sed -e "s/@VERSION@/$version/" -e "s/@INSTALLED_SIZE@/$installed_size/" -e "s/@DEPENDS@/$depends/" \
  "$packaging/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

# dpkg-deb sorts the members and clamps their dates to SOURCE_DATE_EPOCH;
# --root-owner-group makes every member root's. One compressor thread, so
# the xz stream cannot depend on the machine's cores (threaded, xz cuts
# larger data into blocks).
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$root" "$package" >/dev/null
