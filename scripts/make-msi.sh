#!/usr/bin/env bash
# Builds the Windows Installer package from an installed Windows folder:
#   scripts/make-msi.sh FOLDER VERSION ARCH OUTPUT.msi
# FOLDER holds what `cmake --install` puts there for the Windows build of
# ARCH (x86 or x64). wixl (Debian's msitools) builds the package from
# packaging/windows/vestropa.wxs; msibuild then adds what wixl has no
# element for; last, the summary information gets fixed values. The same
# FOLDER, VERSION, ARCH and SOURCE_DATE_EPOCH give the same bytes.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: scripts/make-msi.sh FOLDER VERSION ARCH OUTPUT.msi" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1 version=$2 arch=$3 output=$(realpath -m "$4")
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}

case $arch in
  x86) program_files=ProgramFilesFolder win64=no component_guid=2D883BF1-3689-4823-8099-36826A3ABF win64_attribute=0 ;;
  x64) program_files=ProgramFiles64Folder win64=yes component_guid=E055C87F-C077-401F-864C-DBD7563835 win64_attribute=256 ;;
  *) echo "make-msi: ARCH is x86 or x64, not $arch" >&2; exit 2 ;;
esac

# Codes derived, not drawn: the product code from the version and the
# architecture (a version is one product), the package code from those and
# every byte that goes into the package (a signed build is another package).
namespace=723CF9C5-0F57-496E-B5CA-F4B8548F2D9F
derive() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' "$namespace" "$1"; }
product_code=$(derive "product $version $arch")
content=$(cd "$folder" && find . -type f | LC_ALL=C sort | xargs -d '\n' sha256sum | sha256sum | cut -c1-64)
package_code=$(derive "package $version $arch $content")

# The cabinet takes each file's time: the commit's, as in the zips.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$folder/." "$work/files"
find "$work/files" -exec touch --no-dereference --date="@$epoch" {} +

(cd "$work/files" && wixl --arch "$arch" \
  -D Version="$version" -D ProductCode="$product_code" -D Arch="$arch" \
  -D ProgramFiles="$program_files" -D Win64="$win64" -D ComponentGuid="$component_guid" \
  -o "$work/package.msi" "$root/packaging/windows/vestropa.wxs")

# What wixl has no element for, in the installer's own tables:
# - PRODUCTDIR: an upgrade that does not give it again takes the one the
#   earlier installation recorded (RestoreProductDir, after AppSearch); when
#   there is one, the product's folder is it (SetProductFolder) and the
#   launcher and the sample kalverion.ini are installed (their condition);
#   it passes from the client to the installing service (SecureCustomProperties).
# - the sample kalverion.ini never over an existing one (NeverOverwrite,
#   128) and never removed (Permanent, 16);
# - an upgrade also from the other architecture's package of the same
#   version (the Upgrade row's maximum included, 512);
# - the installation folder appended to the system PATH and taken out again
#   on removal (the Environment table: = set on installation, - removed with
#   the component, * the machine's variable, [~]; appended);
# - Programs\Bin and Files writable by Administrators and SYSTEM only, the
#   launcher readable and executable and kalverion.ini readable by Users
#   (MsiLockPermissionsEx, SDDL with well-known SIDs, the same in every
#   language of Windows; inheritance from C:\ cut off).
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$root/packaging/windows/vestropa.wxs")
sample_attributes=$((win64_attribute + 16 + 128))
seq() { printf "INSERT INTO \`%s\` (\`Action\`, \`Condition\`, \`Sequence\`) VALUES ('%s', '%s', %s)" "$@"; }
queries=(
  "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`) VALUES ('RestoreProductDir', 51, 'PRODUCTDIR', '[SAVEDPRODUCTDIR]')"
  "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`) VALUES ('SetProductFolder', 51, 'ProductFolder', '[PRODUCTDIR]')"
  "$(seq InstallExecuteSequence RestoreProductDir 'NOT PRODUCTDIR AND SAVEDPRODUCTDIR' 51)"
  "$(seq InstallExecuteSequence SetProductFolder PRODUCTDIR 52)"
  "$(seq InstallUISequence RestoreProductDir 'NOT PRODUCTDIR AND SAVEDPRODUCTDIR' 51)"
  "$(seq InstallUISequence SetProductFolder PRODUCTDIR 52)"
  "UPDATE \`Property\` SET \`Value\` = 'PRODUCTDIR;SAVEDPRODUCTDIR;WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED' WHERE \`Property\` = 'SecureCustomProperties'"
  "UPDATE \`Component\` SET \`Condition\` = 'PRODUCTDIR' WHERE \`Component\` = 'Launcher'"
  "UPDATE \`Component\` SET \`Condition\` = 'PRODUCTDIR', \`Attributes\` = $sample_attributes WHERE \`Component\` = 'SampleConfiguration'"
  "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'"
  "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`) VALUES ('{$upgrade_code}', '$version', 513, 'WIX_UPGRADE_DETECTED')"
  "CREATE TABLE \`Environment\` (\`Environment\` CHAR(72) NOT NULL, \`Name\` CHAR(255) NOT NULL LOCALIZABLE, \`Value\` CHAR(255) LOCALIZABLE, \`Component_\` CHAR(72) NOT NULL PRIMARY KEY \`Environment\`)"
  "INSERT INTO \`Environment\` (\`Environment\`, \`Name\`, \`Value\`, \`Component_\`) VALUES ('SystemPath', '=-*PATH', '[~];[INSTALLDIR]', 'Tool')"
  "$(seq InstallExecuteSequence RemoveEnvironmentStrings '' 3300)"
  "$(seq InstallExecuteSequence WriteEnvironmentStrings '' 5200)"
  "CREATE TABLE \`MsiLockPermissionsEx\` (\`MsiLockPermissionsEx\` CHAR(72) NOT NULL, \`LockObject\` CHAR(72) NOT NULL, \`Table\` CHAR(32) NOT NULL, \`SDDLText\` CHAR(255) NOT NULL, \`Condition\` CHAR(255) PRIMARY KEY \`MsiLockPermissionsEx\`)"
  "INSERT INTO \`MsiLockPermissionsEx\` (\`MsiLockPermissionsEx\`, \`LockObject\`, \`Table\`, \`SDDLText\`) VALUES ('BinFolder', 'BINDIR', 'CreateFolder', 'D:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)')"
  "INSERT INTO \`MsiLockPermissionsEx\` (\`MsiLockPermissionsEx\`, \`LockObject\`, \`Table\`, \`SDDLText\`) VALUES ('FilesFolder', 'FILESDIR', 'CreateFolder', 'D:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x120089;;;BU)')"
)
for query in "${queries[@]}"; do
  msibuild "$work/package.msi" -q "$query" || { echo "make-msi: msibuild refused: $query" >&2; exit 1; }
done

python3 "$root/scripts/msi_summary.py" "$work/package.msi" "$package_code" "$epoch"
mv "$work/package.msi" "$output"
