#!/usr/bin/env python3
"""Writes the demo server's binary files (pictures, firmware images, course packages).

Run from this folder; the output is byte-for-byte the same on every run.
"""
import struct
import zipfile
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    row = b"\x00" + bytes(rgb) * width
    raw = row * height
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def firmware(size, seed):
    return bytes((seed + i * 7) & 0xFF for i in range(size))


def plist(entries):
    body = "".join(f"\t<key>{k}</key>\n\t<string>{v}</string>\n" for k, v in entries)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<plist version="1.0">\n<dict>\n' + body + '</dict>\n</plist>\n').encode()


def package(course_id, name):
    path = HERE / "packages" / f"{course_id}.zip"
    path.parent.mkdir(parents=True, exist_ok=True)
    stamp = (2020, 1, 1, 0, 0, 0)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        def add(entry, data):
            info = zipfile.ZipInfo(entry, stamp)
            info.compress_type = zipfile.ZIP_STORED if entry.endswith("/") else zipfile.ZIP_DEFLATED
            z.writestr(info, data)
        add(f"{course_id}/", b"")
        add(f"{course_id}/courseInfo.plist", plist([("name", name), ("desc", f"Build the {name}."),
                                                     ("programdesc", f"Program the {name}.")]))
        add(f"{course_id}/courseInfo_en.plist", plist([("name", name), ("desc", f"Build the {name}."),
                                                        ("programdesc", f"Program the {name}.")]))
        add(f"{course_id}/course_start.png", png(4, 4, (40, 120, 200)))


def write(rel, data):
    path = HERE / "files" / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


write("notice/n1.png", png(8, 8, (250, 200, 20)))
write("courseIcon/1.png", png(8, 8, (200, 40, 40)))
write("courseIcon/2.png", png(8, 8, (40, 200, 40)))
write("avatar/42.png", png(8, 8, (120, 120, 120)))
write("firmware/main_1.0.2.bin", firmware(2048, 3))
write("firmware/motor_1.0.1.bin", firmware(1024, 1))
package(1, "Robot Car")
package(2, "Crane")
