#!/usr/bin/python3
"""Checks check_executable.py on the built files: each passes as built, and
a copy with one flaw put in (the same length, so the file stays a valid
image) is refused with a line that names the flaw.

    check_executable_test.py --machine x86|x64 --version 4.3.9.0 VESTROPA.exe vestropa-config.exe
"""
import argparse
import json
import os
import struct
import sys
import tempfile

import check_executable

def comment_as_code_page(data):
    """A comment inside the manifest's assembly replaced by an activeCodePage
    element, padded with blanks to the comment's length."""
    comment = b"<!-- Windows 10 and Windows 11 -->"
    if data.count(comment) != 1:
        raise ValueError("%r found %d times" % (comment, data.count(comment)))
    return data.replace(comment, b"<activeCodePage/>".ljust(len(comment)))


def translation_code_page(data):
    """The code page of the version block's Translation (after its key and
    the padding to 32 bits, the language, then the code page) made 1252."""
    key = "Translation\0".encode("utf-16-le")
    if data.count(key) != 1:
        raise ValueError("%r found %d times" % (key, data.count(key)))
    at = data.index(key) + len(key) + 2 + 2
    return data[:at] + struct.pack("<H", 1252) + data[at + 2:]


def without_dynamic_base(data):
    """The DYNAMIC_BASE bit cleared in the optional header's
    DllCharacteristics (at 70 after the "PE" signature's 24 bytes)."""
    at = struct.unpack_from("<I", data, 0x3C)[0] + 24 + 70
    value = struct.unpack_from("<H", data, at)[0]
    return data[:at] + struct.pack("<H", value & ~0x0040) + data[at + 2:]


def replaced(old, new):
    assert len(old) == len(new), (old, new)

    def change(data):
        if data.count(old) != 1:
            raise ValueError("%r found %d times" % (old, data.count(old)))
        return data.replace(old, new)
    return change


# (what is changed, how, a word the refusal names)
FLAWS = [
    ("execution level", replaced(b'"asInvoker"', b'"asInvoked"'), "requestedExecutionLevel"),
    ("long paths off", replaced(b">true</longPathAware>", b"> no </longPathAware>"), "longPathAware"),
    ("Windows 10 missing", replaced(b"8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a", b"8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9b"),
     "supportedOS"),
    ("a code page of its own", comment_as_code_page, "activeCodePage"),
    ("version text", replaced("(C) VESTROPA project".encode("utf-16-le"), "(C) VESTROPA Project".encode("utf-16-le")),
     "LegalCopyright"),
    # File OS, type and subtype of the fixed part: a DLL instead of a program.
    ("file type", replaced(struct.pack("<III", 0x40004, 1, 0), struct.pack("<III", 0x40004, 2, 0)), "file type"),
    ("translation code page", translation_code_page, "VarFileInfo"),
    ("no address space layout randomisation", without_dynamic_base, "DYNAMIC_BASE"),
    ("no stack protector", replaced(b"*** stack smashing detected ***", b"*** stack smashing noticed! ***"),
     "stack protector"),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--machine", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("executables", nargs="+")
    arguments = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as directory:
        for executable in arguments.executables:
            problems = check_executable.check(executable, arguments.machine, arguments.version)
            if problems:
                failures.append("%s as built: %s" % (executable, problems))
            with open(executable, "rb") as f:
                data = f.read()
            for what, change, named in FLAWS:
                try:
                    flawed = change(data)
                except ValueError as error:
                    failures.append("%s: cannot put in %s: %s" % (executable, what, error))
                    continue
                copy = os.path.join(directory, os.path.basename(executable))
                with open(copy, "wb") as f:
                    f.write(flawed)
                problems = check_executable.check(copy, arguments.machine, arguments.version)
                if not any(named in problem for problem in problems):
                    failures.append("%s with %s: not refused (%s)" % (executable, what, problems))
    # The allow-list without one of a program's imports refuses it.
    with tempfile.TemporaryDirectory() as directory:
        executable = arguments.executables[0]
        program = os.path.basename(executable).lower()
        with open(check_executable.ALLOW_LIST, encoding="utf-8") as f:
            allowed = json.load(f)
        functions = allowed.get(program, {}).get(arguments.machine, {}).get("kernel32.dll", [])
        if functions:
            removed = "CreateProcessW" if "CreateProcessW" in functions else functions[0]
            functions.remove(removed)
            shorter = os.path.join(directory, "shipped_imports.json")
            with open(shorter, "w", encoding="utf-8") as f:
                json.dump(allowed, f)
            original, check_executable.ALLOW_LIST = check_executable.ALLOW_LIST, shorter
            problems = check_executable.check(executable, arguments.machine, arguments.version, shipped=True)
            check_executable.ALLOW_LIST = original
            if not any("allow-list" in problem and removed in problem for problem in problems):
                failures.append("%s with an import off its allow-list: not refused (%s)" % (executable, problems))
        else:
            failures.append("%s: no allow-list for %s to take an import from" % (executable, arguments.machine))
    for failure in failures:
        print(failure)
    if not failures:
        print("check_executable.py refuses every flaw put into %s" % ", ".join(arguments.executables))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
