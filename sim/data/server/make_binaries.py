#!/usr/bin/env python3
"""Writes the demo server's binary files (pictures, firmware images, course packages).

Run from this folder; the output is byte-for-byte the same on every run.
"""
import json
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


def gif(width, height, palette, frames):
    """An animated GIF: frames are (delay in hundredths of a second, rows of palette indices).

    The image data is LZW-coded without compression (a clear code before every run of literals),
    which every decoder reads."""
    bits = max(2, (len(palette) - 1).bit_length())
    size = 1 << bits
    table = b"".join(bytes(c) for c in palette) + b"\x00\x00\x00" * (size - len(palette))

    def lzw(indices):
        clear, end, width = 1 << bits, (1 << bits) + 1, bits + 1
        codes = []
        run = clear - 2  # literals per clear code, so the code width never grows
        for i in range(0, len(indices), run):
            codes.append(clear)
            codes.extend(indices[i:i + run])
        codes.append(end)
        out, acc, nacc = bytearray(), 0, 0
        for code in codes:
            acc |= code << nacc
            nacc += width
            while nacc >= 8:
                out.append(acc & 0xFF)
                acc >>= 8
                nacc -= 8
        if nacc:
            out.append(acc & 0xFF)
        blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255]) for i in range(0, len(out), 255))
        return bytes([bits]) + blocks + b"\x00"

    data = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | 0x70 | (bits - 1), 0, 0) + table
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for delay, rows in frames:
        data += b"\x21\xF9\x04\x04" + struct.pack("<H", delay) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data += lzw([i for row in rows for i in row])
    return data + b"\x3B"


def tip_gif():
    """The course tip: a small robot driving across in three steps, each shown for its own time."""
    width, height = 160, 120
    palette = [(200, 230, 250), (240, 140, 40), (50, 50, 60), (255, 255, 255)]
    frames = []
    for step, delay in enumerate((40, 70, 120)):
        left = 20 + step * 40
        rows = []
        for y in range(height):
            row = []
            for x in range(width):
                if y >= 100:
                    row.append(2 if (x // 10) % 2 == 0 else 3)  # the road
                elif left <= x < left + 60 and 50 <= y < 85:
                    row.append(3 if left + 40 <= x < left + 52 and 58 <= y < 68 else 1)  # body, window
                elif 85 <= y < 100 and (left + 5 <= x < left + 20 or left + 40 <= x < left + 55):
                    row.append(2)  # wheels
                else:
                    row.append(0)
            rows.append(row)
        frames.append((delay, rows))
    return gif(width, height, palette, frames)


def firmware(size, seed):
    """An image in the simulated controller's format: its body, then the little-endian CRC-32 of
    the body, `size` bytes in all."""
    body = bytes((seed + i * 7) & 0xFF for i in range(size - 4))
    return body + struct.pack("<I", zlib.crc32(body) & 0xFFFFFFFF)


def plist(entries):
    body = "".join(f"\t<key>{k}</key>\n\t<string>{v}</string>\n" for k, v in entries)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<plist version="1.0">\n<dict>\n' + body + '</dict>\n</plist>\n').encode()


# Course 1's programming tutorial, written against the programming screen's layout as the demo's
# 2730 x 1536 screen shows it: open the motion tab (2), drag the motor block out of the palette (the
# drag starts on the block, where the host's `programming drag` takes it, mapped from design
# coordinates as the overlay maps them), write 80 into its speed, run, stop, end.
def tutorial_step(step_id, kind, **fields):
    step = {"id": step_id, "type": kind, "menu_index": 0, "pro_index": 0, "value": 0, "value2": 0,
            "point_began_x": 0, "point_began_y": 0, "point_ended_x": 0, "point_ended_y": 0,
            "image": "", "nodeName": ""}
    step.update(fields)
    return step


PRO_GUIDE = {"array": [
    tutorial_step(1, 0, menu_index=2),
    tutorial_step(2, 1, pro_index=1, point_began_x=450, point_began_y=1286, point_ended_x=1100, point_ended_y=800),
    tutorial_step(3, 4, value=80),
    tutorial_step(4, 2),
    tutorial_step(5, 3),
    tutorial_step(6, 1000),
]}


def package(course_id, name, extra=()):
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
        if course_id == 1:
            add(f"{course_id}/course_a3.gif", tip_gif())
        for entry, data in extra:
            add(f"{course_id}/{entry}", data)


def write(rel, data):
    path = HERE / "files" / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


write("notice/n1.png", png(8, 8, (250, 200, 20)))
write("courseIcon/1.png", png(8, 8, (200, 40, 40)))
write("courseIcon/2.png", png(8, 8, (40, 200, 40)))
write("avatar/42.png", png(8, 8, (120, 120, 120)))
# The controller's 2048 bytes go in 11 blocks of 188 (the last short), the module's 1024 in 37 of 28.
write("firmware/main_2.1.0.bin", firmware(2048, 3))
write("firmware/motor_1.0.1.bin", firmware(1024, 1))
package(1, "Robot Car", [("pro_guide.json", (json.dumps(PRO_GUIDE, indent=1) + "\n").encode())])
package(2, "Crane")
