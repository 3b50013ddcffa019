#!/usr/bin/env python3
"""Fixes the summary information of an MSI in place, for a reproducible file:

    msi_summary.py MSI PACKAGE_CODE EPOCH

The package code (the revision number, "{GUID}") and the creation and
last-saved times (EPOCH, seconds since 1970) replace what wixl and msibuild
wrote there: a random code and the time of the build. The values keep their
sizes, so only the bytes of the three values change.

The file is a compound file: the summary stream is found through the
directory and, being short, read through the mini stream's sector chains.
"""

import struct
import sys

FREE_CHAIN_END = 0xFFFFFFFE
SUMMARY = "\x05SummaryInformation"
PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 9, 12, 13
VT_LPSTR, VT_FILETIME = 30, 64


def fail(message):
    sys.exit(f"msi_summary: {message}")


class CompoundFile:
    def __init__(self, data):
        if data[:8] != bytes.fromhex("d0cf11e0a1b11ae1"):
            fail("not a compound file")
        self.data = data
        self.sector_size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini_size = 1 << struct.unpack_from("<H", data, 0x20)[0]
        (self.first_directory,) = struct.unpack_from("<I", data, 0x30)
        (self.mini_cutoff, self.first_mini_fat, _, first_difat, difat_count) = struct.unpack_from(
            "<IIIII", data, 0x38)
        fat_sectors = [s for s in struct.unpack_from("<109I", data, 0x4C) if s < FREE_CHAIN_END]
        per_sector = self.sector_size // 4
        sector = first_difat
        for _ in range(difat_count):
            entries = struct.unpack_from(f"<{per_sector}I", data, self.offset(sector))
            fat_sectors += [s for s in entries[:-1] if s < FREE_CHAIN_END]
            sector = entries[-1]
        self.fat = []
        for s in fat_sectors:
            self.fat += struct.unpack_from(f"<{per_sector}I", data, self.offset(s))
        self.mini_fat = []
        for s in self.chain(self.first_mini_fat, self.fat):
            self.mini_fat += struct.unpack_from(f"<{per_sector}I", data, self.offset(s))

    def offset(self, sector):
        return (sector + 1) * self.sector_size

    @staticmethod
    def chain(start, table):
        sectors = []
        while start < FREE_CHAIN_END:
            if start >= len(table) or len(sectors) > len(table):
                fail("broken sector chain")
            sectors.append(start)
            start = table[start]
        return sectors

    def directory(self):
        entries = []
        for s in self.chain(self.first_directory, self.fat):
            base = self.offset(s)
            for at in range(base, base + self.sector_size, 128):
                (length,) = struct.unpack_from("<H", self.data, at + 64)
                name = self.data[at:at + max(length - 2, 0)].decode("utf-16-le")
                start, size = struct.unpack_from("<II", self.data, at + 116)
                entries.append((name, start, size))
        return entries

    def stream_offsets(self, name):
        """The file offset of every byte of the named stream."""
        entries = self.directory()
        found = [e for e in entries if e[0] == name]
        if not found:
            fail(f"no stream {name!r}")
        _, start, size = found[0]
        if size >= self.mini_cutoff:
            sectors, unit = self.chain(start, self.fat), self.sector_size
            places = [self.offset(s) for s in sectors]
        else:
            root_sectors = self.chain(entries[0][1], self.fat)
            per_sector = self.sector_size // self.mini_size
            places = []
            for m in self.chain(start, self.mini_fat):
                regular, within = divmod(m, per_sector)
                places.append(self.offset(root_sectors[regular]) + within * self.mini_size)
            unit = self.mini_size
        return [p + i for p in places for i in range(unit)][:size]


def main():
    if len(sys.argv) != 4:
        fail("usage: msi_summary.py MSI PACKAGE_CODE EPOCH")
    path, code, epoch = sys.argv[1], sys.argv[2].upper(), int(sys.argv[3])
    with open(path, "rb") as f:
        data = bytearray(f.read())
    offsets = CompoundFile(data).stream_offsets(SUMMARY)
    stream = bytes(data[o] for o in offsets)

    def put(at, value):
        for i, byte in enumerate(value):
            data[offsets[at + i]] = byte

    (section,) = struct.unpack_from("<I", stream, 44)
    (count,) = struct.unpack_from("<I", stream, section + 4)
    filetime = struct.pack("<Q", (epoch + 11644473600) * 10_000_000)
    done = set()
    for i in range(count):
        pid, at = struct.unpack_from("<II", stream, section + 8 + 8 * i)
        at += section
        (kind,) = struct.unpack_from("<I", stream, at)
        if pid == PID_REVNUMBER and kind == VT_LPSTR:
            (length,) = struct.unpack_from("<I", stream, at + 4)
            value = ("{" + code.strip("{}") + "}").encode("ascii") + b"\0"
            if len(value) != length:
                fail(f"revision number of {length} bytes, not {len(value)}")
            put(at + 8, value)
            done.add(pid)
        elif pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM) and kind == VT_FILETIME:
            put(at + 4, filetime)
            done.add(pid)
    if done != {PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM}:
        fail(f"summary information without {sorted({9, 12, 13} - done)}")
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
