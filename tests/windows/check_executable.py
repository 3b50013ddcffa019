#!/usr/bin/python3
"""Checks built Windows executables (VESTROPA.exe, vestropa-config.exe) from
the files alone, so it serves for builds that cannot run here: the PE format
and machine, the console subsystem, the hardening (a randomised address
space with its relocations, no execution from data, terminal-server aware,
high entropy on x64, a stack protector), that only the system's DLLs are
imported, every field of the version resource, and the application
manifest (asInvoker, longPathAware, Windows 7 to 11, no code page of its
own). With --shipped, also that the programs import nothing beyond their
allow-list (shipped_imports.json beside this script): the programs as the
release builds them, whose new imports are a decision to make there.

    check_executable.py --machine x86|x64 --version 4.3.9.0 [--shipped] VESTROPA.exe [vestropa-config.exe]
    check_executable.py --machine x86|x64 --list-imports EXE...   (the allow-list's entries, as JSON)

Each file is checked as the program its name says. Exits 0 when all holds,
else 1 with one line per difference. The files are read with pefile
(Debian's python3-pefile), which only Debian's own python3 sees: hence the
interpreter on the first line.
"""
import argparse
import json
import os
import sys
import xml.etree.ElementTree as ElementTree

import pefile

MACHINES = {
    "x86": (pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"], pefile.OPTIONAL_HEADER_MAGIC_PE, "PE32"),
    "x64": (pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"], pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS, "PE32+"),
}
SUBSYSTEM_WINDOWS_CUI = pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"]
RT_VERSION = pefile.RESOURCE_TYPE["RT_VERSION"]
RT_MANIFEST = pefile.RESOURCE_TYPE["RT_MANIFEST"]
LANGUAGE_NEUTRAL = 0
LANGUAGE_GERMAN = 0x0407
LANGUAGE_ENGLISH = 0x0409
CODE_PAGE_UNICODE = 0x04B0
VS_FF_SPECIALBUILD = 0x20

# DLLs that come with Windows; the C and C++ runtimes are linked statically.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ntdll.dll"}

DLL_CHARACTERISTICS = {
    "DYNAMIC_BASE": 0x0040,
    "NX_COMPAT": 0x0100,
    "TERMINAL_SERVER_AWARE": 0x8000,
}
HIGH_ENTROPY_VA = 0x0020
# What the stack protector's failure path (libssp's __stack_chk_fail)
# writes: present wherever a function of the program is protected.
STACK_PROTECTOR_TEXT = b"*** stack smashing detected ***"
ALLOW_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "shipped_imports.json")


def launcher_strings(version):
    text = ", ".join(version.split("."))
    return {
        "Comments": "Calling VESTROPA_<DBSYS>.exe",
        "CompanyName": "VESTROPA project",
        "FileDescription": "VESTROPA",
        "FileVersion": text,
        "InternalName": "VESTROPA",
        "LegalCopyright": "Copyright (C) VESTROPA project",
        "LegalTrademarks": "",
        "OriginalFilename": "VESTROPA.exe",
        "PrivateBuild": "",
        "ProductName": "VESTROPA",
        "ProductVersion": text,
        "SpecialBuild": "20070103",
    }


def config_tool_strings(version):
    text = ", ".join(version.split("."))
    return {
        "CompanyName": "VESTROPA project",
        "FileDescription": "VESTROPA configuration tool: reads, explains and edits kalverion.ini",
        "FileVersion": text,
        "InternalName": "vestropa-config",
        "LegalCopyright": "Copyright (C) VESTROPA project",
        "LegalTrademarks": "",
        "OriginalFilename": "vestropa-config.exe",
        "ProductName": "VESTROPA",
        "ProductVersion": text,
    }


# What each program's version resource holds: its language, its file flags
# and its strings.
PROGRAMS = {
    "vestropa.exe": (LANGUAGE_GERMAN, VS_FF_SPECIALBUILD, launcher_strings),
    "vestropa-config.exe": (LANGUAGE_ENGLISH, 0, config_tool_strings),
}

# The application manifest both programs carry.
MANIFEST_NAMESPACES = {
    "assembly": "urn:schemas-microsoft-com:asm.v1",
    "security": "urn:schemas-microsoft-com:asm.v3",
    "compatibility": "urn:schemas-microsoft-com:compatibility.v1",
    "settings2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
}
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}



def resources(image):
    """(type, name, language, bytes) for every resource, in the file's order."""
    def key(entry):
        return entry.id if entry.name is None else str(entry.name)

    directory = getattr(image, "DIRECTORY_ENTRY_RESOURCE", None)
    return [(key(kind), key(name), key(language),
             image.get_data(language.data.struct.OffsetToData, language.data.struct.Size))
            for kind in (directory.entries if directory else [])
            for name in kind.directory.entries
            for language in name.directory.entries]


def check_version(image, version, language, flags, strings_of):
    """The version block pefile read: the fixed part, one string table of
    the program's language, one Translation."""
    if not getattr(image, "VS_FIXEDFILEINFO", None):
        return ["no version block: %s" % "; ".join(image.get_warnings())]
    fixed = image.VS_FIXEDFILEINFO[0]
    numbers = [int(part) for part in version.split(".")]
    packed = (numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3])
    expected_fixed = {
        "signature": (fixed.Signature, 0xFEEF04BD),
        "structure version": (fixed.StrucVersion, 0x10000),
        "file version": ((fixed.FileVersionMS, fixed.FileVersionLS), packed),
        "product version": ((fixed.ProductVersionMS, fixed.ProductVersionLS), packed),
        "flags mask": (fixed.FileFlagsMask, 0x3F),
        "flags": (fixed.FileFlags, flags),
        "operating system": (fixed.FileOS, 0x40004),
        "file type": (fixed.FileType, 1),
        "file subtype": (fixed.FileSubtype, 0),
        "file date": ((fixed.FileDateMS, fixed.FileDateLS), (0, 0)),
    }
    problems = ["%s: %r, expected %r" % (name, got, want)
                for name, (got, want) in expected_fixed.items() if got != want]

    blocks = {block.Key.decode(): block for block in (image.FileInfo or [[]])[0]}
    if set(blocks) != {"StringFileInfo", "VarFileInfo"}:
        problems.append("blocks %s" % sorted(blocks))
    tables = getattr(blocks.get("StringFileInfo"), "StringTable", [])
    table_name = "%04X%04X" % (language, CODE_PAGE_UNICODE)
    table_names = [table.LangID.decode() for table in tables]
    if table_names != [table_name]:
        problems.append("string tables %s, expected [%r]" % (table_names, table_name))
    else:
        strings = {name.decode(): value.decode() for name, value in tables[0].entries.items()}
        want = strings_of(version)
        for name in sorted(set(strings) | set(want)):
            if strings.get(name) != want.get(name):
                problems.append("%s: %r, expected %r" % (name, strings.get(name), want.get(name)))
    # pefile reads the first Var of the block, and of its values the last
    # pair: so the Var must fill the block and hold one pair (4 bytes).
    block = blocks.get("VarFileInfo")
    variables = getattr(block, "Var", [])
    translations = [(getattr(var, "entry", None), var.ValueLength) for var in variables]
    want_translation = {b"Translation": "0x%04x 0x%04x" % (language, CODE_PAGE_UNICODE)}
    if (translations != [(want_translation, 4)]
            or variables[0].get_file_offset() + variables[0].Length != block.get_file_offset() + block.Length):
        problems.append("VarFileInfo %r, expected Translation %04X %04X and nothing else"
                        % (translations, language, CODE_PAGE_UNICODE))
    return problems


def check_manifest(text):
    """The manifest's meaning, read back: run as the caller, long paths,
    Windows 7 to 11, and nothing that changes the ANSI code page (a stored
    kalverion.ini must be read in the code page it was written in)."""
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        return ["manifest is no XML: %s" % error]
    problems = []
    ns = MANIFEST_NAMESPACES
    if root.tag != "{%s}assembly" % ns["assembly"] or root.get("manifestVersion") != "1.0":
        problems.append("manifest root %s, manifestVersion %r" % (root.tag, root.get("manifestVersion")))
    levels = root.findall("security:trustInfo/security:security/security:requestedPrivileges/"
                          "security:requestedExecutionLevel", ns)
    if [(level.get("level"), level.get("uiAccess")) for level in levels] != [("asInvoker", "false")]:
        problems.append("requestedExecutionLevel %s, expected asInvoker without uiAccess"
                        % [level.attrib for level in levels])
    systems = [system.get("Id", "").lower()
               for system in root.findall("compatibility:compatibility/compatibility:application/"
                                          "compatibility:supportedOS", ns)]
    if sorted(systems) != sorted(SUPPORTED_OS):
        problems.append("supportedOS %s, expected %s" % (systems, sorted(SUPPORTED_OS.values())))
    aware = root.findall("security:application/security:windowsSettings/settings2016:longPathAware", ns)
    if [(element.text or "").strip().lower() for element in aware] != ["true"]:
        problems.append("longPathAware %s, expected one, true" % [element.text for element in aware])
    for element in root.iter():
        if element.tag.rsplit("}", 1)[-1] == "activeCodePage":
            problems.append("manifest sets activeCodePage %r: the ANSI code page must stay the system's"
                            % element.text)
    return problems


def import_names(image):
    """{dll: [function, ...]} of the image's imports, lower-case DLL names."""
    imports = getattr(image, "DIRECTORY_ENTRY_IMPORT", []) + getattr(image, "DIRECTORY_ENTRY_DELAY_IMPORT", [])
    names = {}
    for entry in imports:
        functions = names.setdefault(entry.dll.decode().lower(), [])
        functions += [function.name.decode() if function.name else "#%d" % function.ordinal
                      for function in entry.imports]
    return {dll: sorted(set(functions)) for dll, functions in names.items()}


def check_hardening(image, machine, data):
    problems = []
    characteristics = image.OPTIONAL_HEADER.DllCharacteristics
    wanted = dict(DLL_CHARACTERISTICS)
    if machine == "x64":
        wanted["HIGH_ENTROPY_VA"] = HIGH_ENTROPY_VA
    for name, bit in sorted(wanted.items()):
        if not characteristics & bit:
            problems.append("DllCharacteristics 0x%04x lacks %s" % (characteristics, name))
    # Windows moves an image only where its relocations allow.
    if not getattr(image, "DIRECTORY_ENTRY_BASERELOC", None):
        problems.append("no base relocations: DYNAMIC_BASE cannot move it")
    if STACK_PROTECTOR_TEXT not in data:
        problems.append("no stack protector (-fstack-protector-strong) linked in")
    return problems


def check_imports(image, program, machine):
    """Every import on the program's allow-list for the machine."""
    with open(ALLOW_LIST, encoding="utf-8") as f:
        allowed = json.load(f).get(program, {}).get(machine)
    if allowed is None:
        return ["no allow-list of imports for %s on %s in %s" % (program, machine, ALLOW_LIST)]
    problems = []
    for dll, functions in import_names(image).items():
        for function in functions:
            if function not in allowed.get(dll, []):
                problems.append("imports %s from %s, which is not on its allow-list (%s): a new import is a "
                                "decision to make there" % (function, dll, os.path.basename(ALLOW_LIST)))
    return problems


def check(path, machine, version, shipped=False):
    program = os.path.basename(path).lower()
    if program not in PROGRAMS:
        return ["no checks known for a program named %s" % os.path.basename(path)]
    language, flags, strings_of = PROGRAMS[program]
    try:
        with open(path, "rb") as f:
            data = f.read()
        image = pefile.PE(data=data)
    except pefile.PEFormatError as error:
        return ["no PE image: %s" % error.value]
    with image:
        header = image.OPTIONAL_HEADER
        imports = getattr(image, "DIRECTORY_ENTRY_IMPORT", []) + getattr(image, "DIRECTORY_ENTRY_DELAY_IMPORT", [])
        problems = []
        want_machine, want_magic, format_name = MACHINES[machine]
        if (image.FILE_HEADER.Machine, header.Magic) != (want_machine, want_magic):
            problems.append("machine 0x%x, magic 0x%x: not %s %s"
                            % (image.FILE_HEADER.Machine, header.Magic, format_name, machine))
        if header.Subsystem != SUBSYSTEM_WINDOWS_CUI:
            problems.append("subsystem %d, not the console (3)" % header.Subsystem)
        for entry in imports:
            if entry.dll.decode().lower() not in SYSTEM_DLLS:
                problems.append("imports %s, not a system DLL" % entry.dll.decode())
        problems += check_hardening(image, machine, data)
        if shipped:
            problems += check_imports(image, program, machine)

        found = resources(image)
        listed = [entry[:3] for entry in found]
        expected = [(RT_VERSION, 1, language), (RT_MANIFEST, 1, LANGUAGE_NEUTRAL)]
        if listed != expected:
            problems.append("resources %s, expected a version block 1 (%d) and a manifest 1 (%d): %s"
                            % (listed, language, LANGUAGE_NEUTRAL, expected))
        if any(entry[0] == RT_VERSION for entry in found):
            problems += check_version(image, version, language, flags, strings_of)
        manifests = [block for type_id, _, _, block in found if type_id == RT_MANIFEST]
        if manifests:
            problems += check_manifest(manifests[0])
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--machine", choices=sorted(MACHINES), required=True)
    parser.add_argument("--version")
    parser.add_argument("--shipped", action="store_true", help="also check the imports against the allow-list")
    parser.add_argument("--list-imports", action="store_true", help="print the imports as allow-list entries")
    parser.add_argument("executables", nargs="+")
    arguments = parser.parse_args()
    if arguments.list_imports:
        listing = {}
        for executable in arguments.executables:
            with pefile.PE(executable) as image:
                listing[os.path.basename(executable).lower()] = {arguments.machine: import_names(image)}
        print(json.dumps(listing, indent=2, sort_keys=True))
        return 0
    if not arguments.version:
        parser.error("--version is needed")
    failed = False
    for executable in arguments.executables:
        problems = check(executable, arguments.machine, arguments.version, arguments.shipped)
        for problem in problems:
            print("%s: %s" % (executable, problem))
        if not problems:
            print("%s: %s console program, hardened, %s, version resource and manifest complete"
                  % (executable, MACHINES[arguments.machine][2],
                     "imports on its allow-list" if arguments.shipped else "system DLLs only"))
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
