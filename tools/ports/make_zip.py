#!/usr/bin/env python3
"""Zips a folder the same way every time, for a download:

    python3 tools/ports/make_zip.py OUT.zip FOLDER [NAME]

Every file and folder under FOLDER, inside the zip under NAME/ (default: FOLDER's own name; "."
puts them at the top), in sorted order, each stamped with the time of SOURCE_DATE_EPOCH (the
release's date, tools/setup/version.sh date; required), with plain permissions (folders 755, files 644,
programs 755) and no owner, no extra fields and nothing else of the machine that made it.
Names are stored in UTF-8 and marked so (general purpose bit 11), as the zip format asks of names
outside ASCII: Windows' own "Extract all", 7-Zip and Python's zipfile then give back the
Japanese names of the pictures as they are.
"""

import os
import stat
import sys
import time
import zipfile

UNIX = 3  # the "made by" system whose permissions the external attributes hold
DOS_FOLDER = 0x10


def entry(name, when, mode):
    info = zipfile.ZipInfo(name, date_time=when)
    info.create_system = UNIX
    info.external_attr = (mode << 16) | (DOS_FOLDER if name.endswith("/") else 0)
    info.compress_type = zipfile.ZIP_STORED if name.endswith("/") else zipfile.ZIP_DEFLATED
    return info


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    out, folder = sys.argv[1], sys.argv[2]
    top = sys.argv[3] if len(sys.argv) == 4 else os.path.basename(os.path.normpath(folder))
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        sys.exit("make_zip: SOURCE_DATE_EPOCH is not set")
    # Zip times are local times without a zone: the release's moment in UTC, and never before
    # 1980, the first time a zip can hold.
    when = time.gmtime(max(int(epoch), 315532800))[:6]
    paths = []
    for here, folders, files in os.walk(folder):
        relative = os.path.relpath(here, folder)
        for name in folders:
            paths.append((os.path.normpath(os.path.join(relative, name)) + "/", True))
        for name in files:
            paths.append((os.path.normpath(os.path.join(relative, name)), False))
    prefix = "" if top == "." else top + "/"
    temporary = out + ".part"
    with zipfile.ZipFile(temporary, "w") as archive:
        if prefix:
            archive.writestr(entry(prefix, when, 0o755), b"")
        for path, is_folder in sorted(paths, key=lambda p: p[0].encode("utf-8")):
            name = prefix + path.replace(os.sep, "/")
            if is_folder:
                archive.writestr(entry(name, when, 0o755), b"")
                continue
            source = os.path.join(folder, path)
            mode = 0o755 if os.stat(source).st_mode & stat.S_IXUSR else 0o644
            with open(source, "rb") as f:
                archive.writestr(entry(name, when, mode), f.read(), compresslevel=9)
    os.replace(temporary, out)


if __name__ == "__main__":
    main()
