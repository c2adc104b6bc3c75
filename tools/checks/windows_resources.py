#!/usr/bin/env python3
"""Reads the resources of a Windows program (a PE file) and checks what Windows shows of it.

    python3 tools/checks/windows_resources.py version NUINUI.exe
        prints the FileVersion of its version resource
    python3 tools/checks/windows_resources.py check NUINUI.exe VERSION
        checks the icon (each of 16, 24, 32, 48, 64, 128 and 256 pixels once, no other, each
        image what its entry says and drawn for its size: not blank, not a smaller one
        enlarged), the version resource
        (product name, file description, VERSION in the numbers and the strings), the manifest
        (per-monitor DPI awareness v2, UTF-8 code page, the Windows versions it supports) and
        that the file holds no time of its build (its header's time is 0 or SOURCE_DATE_EPOCH);
        prints one line per check, exits 1 on any failure

Only the standard library (and tools/ports/png_pixels.py for the icon's pictures): the file is
read as the PE format describes it (headers, section table, the resource directory's three
levels), not through any Windows tool.
"""

import os
import struct
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ports"))
from png_pixels import decode_png  # noqa: E402

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
PRODUCT_NAME = "ヌイヌイルミポ"
WANTED_ICON_SIZES = {16, 24, 32, 48, 64, 128, 256}
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


class PeFile:
    """The headers of a PE file and its resources, by type, then id, then language."""

    def __init__(self, path):
        self.data = open(path, "rb").read()
        if self.data[:2] != b"MZ":
            raise ValueError(f"{path} is not a Windows program (no MZ header)")
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError(f"{path} has no PE header")
        (_, sections, self.timestamp, _, _, optional_size, _) = struct.unpack_from(
            "<HHIIIHH", self.data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        directories = optional + (112 if magic == 0x20B else 96)
        self.resource_rva, _ = struct.unpack_from("<II", self.data, directories + 2 * 8)
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            (_, virtual_size, virtual_address, raw_size, raw_pointer) = struct.unpack_from(
                "<8sIIII", self.data, table + 40 * i)
            self.sections.append((virtual_address, max(virtual_size, raw_size), raw_pointer))
        self.resources = self._directory(self.resource_rva, 0) if self.resource_rva else {}

    def offset(self, rva):
        for address, size, pointer in self.sections:
            if address <= rva < address + size:
                return pointer + rva - address
        raise ValueError(f"address {rva:#x} is in no section")

    def _name(self, value):
        if not value & 0x80000000:
            return value
        at = self.offset(self.resource_rva) + (value & 0x7FFFFFFF)
        length = struct.unpack_from("<H", self.data, at)[0]
        return self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")

    def _directory(self, rva, level):
        at = self.offset(rva)
        named, numbered = struct.unpack_from("<HH", self.data, at + 12)
        entries = {}
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, at + 16 + 8 * i)
            if target & 0x80000000:
                entries[self._name(name)] = self._directory(
                    self.resource_rva + (target & 0x7FFFFFFF), level + 1)
            else:
                data_rva, size = struct.unpack_from(
                    "<II", self.data, self.offset(self.resource_rva + target))
                start = self.offset(data_rva)
                entries[self._name(name)] = self.data[start:start + size]
        return entries

    def all_of(self, kind):
        """Every resource of one type as {id: bytes} (the first language of each)."""
        return {key: next(iter(languages.values()))
                for key, languages in self.resources.get(kind, {}).items()}


def version_block(data, at=0):
    """One node of a VS_VERSIONINFO tree: (key, value, children), value as bytes."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    pos = (key_end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[pos:pos + size]
    pos = (pos + size + 3) & ~3
    children = []
    while pos < end:
        child = version_block(data, pos)
        children.append(child[:3])
        pos = (pos + child[3] + 3) & ~3
    return key, value, children, length


def version_info(pe):
    """The version resource: (the fixed numbers as a dotted string, {string name: value})."""
    versions = pe.all_of(RT_VERSION)
    if not versions:
        return None, {}
    key, fixed, children, _ = version_block(next(iter(versions.values())))
    if key != "VS_VERSION_INFO" or len(fixed) < 52:
        return None, {}
    signature, _, ms, ls = struct.unpack_from("<IIII", fixed)
    numbers = None
    if signature == 0xFEEF04BD:
        numbers = f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
    strings = {}
    for child_key, _, tables in children:
        if child_key != "StringFileInfo":
            continue
        for _, _, entries in tables:
            for name, value, _ in entries:
                strings[name] = value.decode("utf-16-le").rstrip("\0")
    return numbers, strings


def drawn_problems(png, size):
    """What shows that an icon image was not drawn for its size: nothing opaque in it, or every
    square of f x f pixels one colour (a smaller picture enlarged)."""
    _, _, rows = decode_png(png, f"the {size} px icon")
    if not any(line[x + 3] for line in rows for x in range(0, len(line), 4)):
        return ["is blank"]
    for factor in range(2, size // 8 + 1):
        if size % factor:
            continue
        pixel = lambda x, y: bytes(rows[y][4 * x:4 * x + 4])
        if all(pixel(x, y) == pixel(x - x % factor, y - y % factor)
               for y in range(size) for x in range(size)):
            return [f"is a {size // factor} px picture enlarged {factor} times"]
    return []


def icon_sizes(pe):
    """The sizes of the first icon group, each checked against the image it points to."""
    groups = pe.all_of(RT_GROUP_ICON)
    if not groups:
        return [], ["no icon group"]
    group = groups[min(groups, key=str)]
    icons = pe.all_of(RT_ICON)
    count = struct.unpack_from("<HHH", group)[2]
    sizes, problems = [], []
    for i in range(count):
        width, height, _, _, _, _, _, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        width, height = width or 256, height or 256
        image = icons.get(icon_id)
        if image is None:
            problems.append(f"the {width} px entry names icon {icon_id}, which is not there")
            continue
        if image[:8] == b"\x89PNG\r\n\x1a\n":
            real = struct.unpack_from(">II", image, 16)
        else:
            real_width, real_height = struct.unpack_from("<ii", image, 4)
            real = (real_width, real_height // 2)
        if real != (width, height):
            problems.append(f"the {width} px entry holds a {real[0]} x {real[1]} image")
        elif image[:8] == b"\x89PNG\r\n\x1a\n":
            problems += [f"the {width} px image {p}" for p in drawn_problems(image, width)]
        sizes.append(width)
    return sorted(sizes), problems


def manifest(pe):
    manifests = pe.all_of(RT_MANIFEST)
    return manifests.get(1)


def check(path, wanted):
    pe = PeFile(path)
    results = []

    def result(ok, text):
        results.append(ok)
        print(("ok   " if ok else "FAIL ") + text)

    sizes, problems = icon_sizes(pe)
    result(sizes == sorted(WANTED_ICON_SIZES) and not problems,
           f"icon: {', '.join(map(str, sizes)) or 'none'} px" + "".join(f"; {p}" for p in problems))

    numbers, strings = version_info(pe)
    result(numbers == wanted + ".0" * (3 - wanted.count(".")),
           f"version resource's numbers: {numbers}")
    for name, expected in (("ProductName", PRODUCT_NAME), ("FileVersion", wanted),
                           ("ProductVersion", wanted), ("OriginalFilename", "nuinui.exe")):
        result(strings.get(name) == expected, f"{name}: {strings.get(name)!r}")
    description = strings.get("FileDescription", "")
    result(PRODUCT_NAME in description, f"FileDescription: {description!r}")

    text = manifest(pe)
    if text is None:
        result(False, "manifest: none (resource 1 of type 24)")
    else:
        root = ElementTree.fromstring(text)
        found = {element.tag.split("}")[-1]: (element.text or "").strip()
                 for element in root.iter()}
        awareness = [part.strip() for part in found.get("dpiAwareness", "").split(",")]
        result(awareness[:1] == ["PerMonitorV2"], f"manifest: dpiAwareness {awareness}")
        result(found.get("activeCodePage") == "UTF-8",
               f"manifest: activeCodePage {found.get('activeCodePage')!r}")
        supported = {element.get("Id", "").lower() for element in root.iter()
                     if element.tag.endswith("}supportedOS")}
        names = [SUPPORTED_OS[i] for i in SUPPORTED_OS if i in supported]
        result(set(SUPPORTED_OS) <= supported, f"manifest: supports {', '.join(names)}")

    # 0, or the release's date where the linker takes SOURCE_DATE_EPOCH: never the build's.
    release = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    result(pe.timestamp in (0, release), f"no time of the build in the header (TimeDateStamp {pe.timestamp})")
    return all(results)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "version":
        print(version_info(PeFile(sys.argv[2]))[1].get("FileVersion", ""))
    elif len(sys.argv) == 4 and sys.argv[1] == "check":
        sys.exit(0 if check(sys.argv[2], sys.argv[3]) else 1)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
