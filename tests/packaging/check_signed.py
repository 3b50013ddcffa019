#!/usr/bin/python3
"""Checks that signing changed nothing but the signature:

    check_signed.py UNSIGNED.exe SIGNED.exe

SIGNED carries an Authenticode certificate table, and exactly the
resources of UNSIGNED (type, name, language and bytes: the version
resource and the manifest among them). The checks of what those resources
hold are tests/windows/check_executable.py's. Exits 0 when all holds, else
1 with one line per difference. Like that checker, it reads the files with
pefile, which Debian's own python3 sees.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "windows"))
import check_executable  # noqa: E402
import pefile  # noqa: E402

DIRECTORY_SECURITY = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_SECURITY"]


def problems_of(unsigned_path, signed_path):
    with pefile.PE(unsigned_path) as unsigned, pefile.PE(signed_path) as signed:
        before, after = check_executable.resources(unsigned), check_executable.resources(signed)
        # Its address is a file offset, not an RVA: the signature lies past
        # the sections.
        certificates = signed.OPTIONAL_HEADER.DATA_DIRECTORY[DIRECTORY_SECURITY]
    problems = []
    if not certificates.VirtualAddress or not certificates.Size:
        problems.append("no certificate table")
    if not before:
        problems.append("the unsigned file has no resources to compare")
    if before != after:
        problems.append("resources changed: %s before, %s after"
                        % ([entry[:3] for entry in before], [entry[:3] for entry in after]))
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    unsigned_path, signed_path = sys.argv[1:]
    problems = problems_of(unsigned_path, signed_path)
    for problem in problems:
        print("%s: %s" % (signed_path, problem))
    if not problems:
        print("%s: signed, resources as before" % signed_path)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
