#!/usr/bin/env python3
"""Checks of the Windows executables of the release archives, read from the
files, beside tests/windows/check_executable.py (whose version-resource
check is VESTROPA.exe's own):

    check_windows_files.py plain --machine x86|x64 FILE...
        PE format and machine, console subsystem, system DLLs only
    check_windows_files.py signed [--manifest] UNSIGNED SIGNED
        SIGNED carries an Authenticode certificate table and exactly the
        resources of UNSIGNED (type, name, language, bytes); --manifest:
        an application manifest among them

Exits 0 when all holds, else 1 with one line per difference.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "windows"))
import check_executable  # noqa: E402

DIRECTORY_SECURITY = 4
RT_MANIFEST = 24


def image_of(path):
    with open(path, "rb") as f:
        return check_executable.Image(f.read())


def plain_problems(path, machine):
    image = image_of(path)
    want_machine, want_magic, format_name = check_executable.MACHINES[machine]
    problems = []
    if (image.machine, image.magic) != (want_machine, want_magic):
        problems.append("not %s %s" % (format_name, machine))
    if image.subsystem != check_executable.SUBSYSTEM_WINDOWS_CUI:
        problems.append("subsystem %d, not the console (3)" % image.subsystem)
    for dll in check_executable.imported_dlls(image):
        if dll.lower() not in check_executable.SYSTEM_DLLS:
            problems.append("imports %s, not a system DLL" % dll)
    return problems


def signed_problems(unsigned_path, signed_path, manifest):
    unsigned, signed = image_of(unsigned_path), image_of(signed_path)
    problems = []
    # The security directory holds a file offset, not an RVA: the
    # signature lies past the sections.
    offset, size = signed.directory(DIRECTORY_SECURITY)
    if not offset or not size:
        problems.append("no certificate table")
    before, after = check_executable.resources(unsigned), check_executable.resources(signed)
    if before != after:
        problems.append("resources changed: %s before, %s after"
                        % ([entry[:3] for entry in before], [entry[:3] for entry in after]))
    if manifest and RT_MANIFEST not in [entry[0] for entry in after]:
        problems.append("no application manifest")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    plain = commands.add_parser("plain")
    plain.add_argument("--machine", choices=sorted(check_executable.MACHINES), required=True)
    plain.add_argument("files", nargs="+")
    signed = commands.add_parser("signed")
    signed.add_argument("--manifest", action="store_true")
    signed.add_argument("unsigned")
    signed.add_argument("signed")
    arguments = parser.parse_args()

    if arguments.command == "plain":
        found = [(path, plain_problems(path, arguments.machine)) for path in arguments.files]
    else:
        found = [(arguments.signed, signed_problems(arguments.unsigned, arguments.signed, arguments.manifest))]
    status = 0
    for path, problems in found:
        for problem in problems:
            print("%s: %s" % (path, problem))
            status = 1
        if not problems:
            print("%s: %s" % (path, "as expected"))
    return status


if __name__ == "__main__":
    sys.exit(main())
