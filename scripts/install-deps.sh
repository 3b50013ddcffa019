#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is
# missing. Run as root (or with sudo at hand). Usage: install-deps.sh [PACKAGE...]
# without arguments installs the native build and test set.
set -euo pipefail

packages=("$@")
if [ ${#packages[@]} -eq 0 ]; then
  # The builds and tests; Google Benchmark and OpenSSL for the benchmarks;
  # Clang and its sanitizer runtimes for the fuzz targets; the linters;
  # groff and man for the manual page's check; pefile for the checks of the
  # Windows executables; acl and attr (setfacl, getfattr) for set's tests of
  # access control lists and extended attributes; util-linux (flock,
  # setpriv) for its tests of other editors and other users.
  packages=(g++ cmake ninja-build libgtest-dev libssl-dev python3 python3-pefile python3-jsonschema libbenchmark-dev
            clang libclang-rt-14-dev clang-format clang-tidy cppcheck groff-base man-db acl attr util-linux)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root to install ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
