#!/usr/bin/env python3
"""Writes a zip archive whose bytes depend on the files' contents alone:

    make_zip.py ARCHIVE DIRECTORY

The archive holds DIRECTORY's last component as its top folder and every
file below it, in sorted order, each dated SOURCE_DATE_EPOCH (UTC; 1980 at
the earliest, where the format's dates begin), with fixed attributes: rw-r--r--,
rwxr-xr-x for .exe files and folders. No extra fields, no comment.
"""
import os
import sys
import time
import zipfile

UNIX = 3
DIRECTORY_ATTRIBUTE = 0x10  # MS-DOS directory bit, for Windows' own reader


def entry(name, date, mode):
    info = zipfile.ZipInfo(name, date)
    info.create_system = UNIX
    info.external_attr = mode << 16
    if name.endswith("/"):
        info.external_attr |= DIRECTORY_ATTRIBUTE
    else:
        info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main():
    archive, directory = sys.argv[1], os.path.normpath(sys.argv[2])
    seconds = max(int(os.environ.get("SOURCE_DATE_EPOCH", "0")), 315532800)
    date = time.gmtime(seconds)[:6]
    parent, top = os.path.split(directory)
    names = [top + "/"]
    for folder, folders, files in os.walk(directory):
        relative = os.path.relpath(folder, parent).replace(os.sep, "/")
        names += [relative + "/" + name + "/" for name in folders]
        names += [relative + "/" + name for name in files]
    with zipfile.ZipFile(archive, "w") as out:
        for name in sorted(names):
            if name.endswith("/"):
                out.writestr(entry(name, date, 0o40755), b"")
            else:
                mode = 0o100755 if name.lower().endswith(".exe") else 0o100644
                with open(os.path.join(parent, name), "rb") as f:
                    out.writestr(entry(name, date, mode), f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
