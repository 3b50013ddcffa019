#!/usr/bin/env python3
"""Checks built Windows executables (VESTROPA.exe, vestropa-config.exe) from
the files alone, so it serves for builds that cannot run here: the PE format
and machine, the console subsystem, that only the system's DLLs are
imported, every field of the version resource, and the application
manifest (asInvoker, longPathAware, Windows 7 to 11, no code page of its
own).

    check_executable.py --machine x86|x64 --version 4.3.9.0 VESTROPA.exe [vestropa-config.exe]

Each file is checked as the program its name says. Exits 0 when all holds,
else 1 with one line per difference.
"""
import argparse
import os
import struct
import sys
import xml.etree.ElementTree as ElementTree

MACHINES = {"x86": (0x014C, 0x10B, "PE32"), "x64": (0x8664, 0x20B, "PE32+")}
SUBSYSTEM_WINDOWS_CUI = 3
DIRECTORY_IMPORT = 1
DIRECTORY_RESOURCE = 2
RT_VERSION = 16
RT_MANIFEST = 24
LANGUAGE_NEUTRAL = 0
LANGUAGE_GERMAN = 0x0407
LANGUAGE_ENGLISH = 0x0409
CODE_PAGE_UNICODE = 0x04B0
VS_FF_SPECIALBUILD = 0x20

# DLLs that come with Windows; the C and C++ runtimes are linked statically.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ntdll.dll"}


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


class Image:
    """The headers and sections of a PE file, enough to follow RVAs."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        # The data directories follow the fields that differ in width
        # between PE32 and PE32+.
        directories = optional + (96 if self.magic == 0x10B else 112)
        count = struct.unpack_from("<I", data, directories - 4)[0]
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(count)]
        self.sections = []
        for i in range(sections):
            entry = optional + optional_size + 40 * i
            size, address, raw_size, raw_offset = struct.unpack_from("<IIII", data, entry + 8)
            self.sections.append((address, max(size, raw_size), raw_offset))

    def offset(self, rva):
        for address, size, raw_offset in self.sections:
            if address <= rva < address + size:
                return raw_offset + rva - address
        raise ValueError("RVA 0x%x lies in no section" % rva)

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def c_string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")


def imported_dlls(image):
    rva, _ = image.directory(DIRECTORY_IMPORT)
    names = []
    # IMAGE_IMPORT_DESCRIPTOR: 5 DWORDs, the name's RVA the fourth; a zeroed
    # one ends the table.
    while rva:
        descriptor = struct.unpack_from("<5I", image.data, image.offset(rva))
        if not any(descriptor):
            break
        names.append(image.c_string(descriptor[3]))
        rva += 20
    return names


def resources(image):
    """(type, name, language, bytes) for every resource; ids only."""
    root, _ = image.directory(DIRECTORY_RESOURCE)
    if not root:
        return []
    base = image.offset(root)

    def entries(offset):
        # IMAGE_RESOURCE_DIRECTORY: 12 bytes, then the named and the id
        # entry counts; entries are (name or id, offset), the high bit of
        # the offset marking a subdirectory.
        named, ids = struct.unpack_from("<HH", image.data, base + offset + 12)
        for i in range(named + ids):
            yield struct.unpack_from("<II", image.data, base + offset + 16 + 8 * i)

    found = []
    for type_id, names in entries(0):
        for name_id, languages in entries(names & 0x7FFFFFFF):
            for language, leaf in entries(languages & 0x7FFFFFFF):
                data_rva, size = struct.unpack_from("<II", image.data, base + leaf)
                start = image.offset(data_rva)
                found.append((type_id, name_id, language, image.data[start:start + size]))
    return found


def version_node(block, offset=0):
    """One node of a version block: (key, value bytes, is text, children).
    Each node: WORD length, WORD value length (in characters for text), WORD
    type (1 text, 0 binary), its key in UTF-16 with a terminator, padding to
    32 bits, the value, padding, then the children up to `length`."""
    length, value_length, is_text = struct.unpack_from("<HHH", block, offset)
    key_end = offset + 6
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[offset + 6:key_end].decode("utf-16-le")
    value_start = (key_end + 2 + 3) & ~3
    value_end = value_start + value_length * (2 if is_text else 1)
    children = []
    child = (value_end + 3) & ~3
    while child < offset + length:
        node = version_node(block, child)
        children.append(node)
        child = (child + node[4] + 3) & ~3
    return key, block[value_start:value_end], is_text, children, length


def text_of(value):
    return value.decode("utf-16-le").rstrip("\0")


def check_version_block(block, version, language, flags, strings_of):
    problems = []
    key, fixed, _, children, _ = version_node(block)
    if key != "VS_VERSION_INFO":
        return ["root key %r" % key]
    fields = struct.unpack("<13I", fixed)
    numbers = [int(part) for part in version.split(".")]
    packed = (numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3])
    expected_fixed = {
        "signature": (fields[0], 0xFEEF04BD),
        "file version": (fields[2:4], packed),
        "product version": (fields[4:6], packed),
        "flags mask": (fields[6], 0x3F),
        "flags": (fields[7], flags),
        "operating system": (fields[8], 0x40004),
        "file type": (fields[9], 1),
        "file subtype": (fields[10], 0),
        "file date": (fields[11:13], (0, 0)),
    }
    for name, (got, want) in expected_fixed.items():
        if got != want:
            problems.append("%s: %r, expected %r" % (name, got, want))

    blocks = {child[0]: child for child in children}
    if set(blocks) != {"StringFileInfo", "VarFileInfo"}:
        problems.append("blocks %s" % sorted(blocks))
    tables = blocks.get("StringFileInfo", (None, None, None, []))[3]
    table_name = "%04X%04X" % (language, CODE_PAGE_UNICODE)
    if [table[0] for table in tables] != [table_name]:
        problems.append("string tables %s, expected [%r]" % ([table[0] for table in tables], table_name))
    else:
        strings = {entry[0]: text_of(entry[1]) for entry in tables[0][3]}
        want = strings_of(version)
        for name in sorted(set(strings) | set(want)):
            if strings.get(name) != want.get(name):
                problems.append("%s: %r, expected %r" % (name, strings.get(name), want.get(name)))
    variables = blocks.get("VarFileInfo", (None, None, None, []))[3]
    translations = {var[0]: var[1] for var in variables}
    want_translation = struct.pack("<HH", language, CODE_PAGE_UNICODE)
    if translations != {"Translation": want_translation}:
        problems.append("VarFileInfo %r, expected Translation %04X %04X" % (translations, language, CODE_PAGE_UNICODE))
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


def check(path, machine, version):
    program = os.path.basename(path).lower()
    if program not in PROGRAMS:
        return ["no checks known for a program named %s" % os.path.basename(path)]
    language, flags, strings_of = PROGRAMS[program]
    with open(path, "rb") as f:
        image = Image(f.read())
    problems = []
    want_machine, want_magic, format_name = MACHINES[machine]
    if (image.machine, image.magic) != (want_machine, want_magic):
        problems.append("machine 0x%x, magic 0x%x: not %s %s" % (image.machine, image.magic, format_name, machine))
    if image.subsystem != SUBSYSTEM_WINDOWS_CUI:
        problems.append("subsystem %d, not the console (3)" % image.subsystem)
    for dll in imported_dlls(image):
        if dll.lower() not in SYSTEM_DLLS:
            problems.append("imports %s, not a system DLL" % dll)

    found = resources(image)
    listed = [(type_id, name_id, resource_language) for type_id, name_id, resource_language, _ in found]
    expected = [(RT_VERSION, 1, language), (RT_MANIFEST, 1, LANGUAGE_NEUTRAL)]
    if listed != expected:
        problems.append("resources %s, expected a version block 1 (%d) and a manifest 1 (%d): %s"
                        % (listed, language, LANGUAGE_NEUTRAL, expected))
    versions = [block for type_id, _, _, block in found if type_id == RT_VERSION]
    if versions:
        problems += check_version_block(versions[0], version, language, flags, strings_of)
    manifests = [block for type_id, _, _, block in found if type_id == RT_MANIFEST]
    if manifests:
        problems += check_manifest(manifests[0])
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--machine", choices=sorted(MACHINES), required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("executables", nargs="+")
    arguments = parser.parse_args()
    failed = False
    for executable in arguments.executables:
        problems = check(executable, arguments.machine, arguments.version)
        for problem in problems:
            print("%s: %s" % (executable, problem))
        if not problems:
            print("%s: %s console program, system DLLs only, version resource and manifest complete"
                  % (executable, MACHINES[arguments.machine][2]))
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
