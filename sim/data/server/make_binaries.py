#!/usr/bin/env python3
"""Writes the demo server's binary files (pictures, firmware images, course packages).

Run from this folder; the output is byte-for-byte the same on every run.
"""
import json
import struct
import sys
import zipfile
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[2] / "scripts"))
from pictures import encode_png  # noqa: E402


def png(width, height, rgb):
    return encode_png(width, height, [bytes(rgb) * width] * height, colour_type=2)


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


def noise(size, seed):
    """Bytes that do not compress (the same generator as the C++ course fixtures)."""
    out = bytearray(size)
    x = (seed * 2654435761 + 12345) & 0xFFFFFFFF
    for i in range(size):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out[i] = x >> 24
    return bytes(out)


def picture(course_id, which, width, height):
    """A picture in a colour of its own for each course and file, as the C++ course fixtures make them."""
    return png(width, height, (60 + (course_id * 47) % 160, 80 + (which * 53) % 150, 90 + ((course_id + which) * 29) % 140))


# The info plists' texts by language suffix: description, then programming description.
TEXTS = {
    "": ("一步一步搭建{}。", "给{}编程，让它动起来。"),
    "_hk": ("一步一步搭建{}。", "給{}編程，讓它動起來。"),
    "_en": ("Build the {} step by step.", "Program the {} to make it move."),
    "_ru": ("Соберите: {}, шаг за шагом.", "Запрограммируйте: {}."),
    "_sp": ("Construye: {}, paso a paso.", "Programa: {}, para que se mueva."),
}


def sample_program(blocks):
    chain = ""
    for i in reversed(range(blocks)):
        block = '{"Index":1,"FileNode_1":"3","TextField_1":"50"' if i % 2 == 0 else '{"Index":2,"TextField_1":"1"'
        if chain:
            block += ',"BottomArray":[' + chain + ']'
        chain = block + "}"
    return ('[{"array":[' + chain + '],"pointX":0.0,"pointY":0.0}]').encode()


SUFFIXES = ("", "_hk", "_en", "_ru", "_sp")

# The demo robot: a controller and a motor with their own textures, a beam, an axle and two wheels.
DEMO_ITEMS = [
    ("ctrl", "130101", "(0.2,0.4,0.8,1)", "01"),
    ("motor", "130201", "(1,1,1,1)", "01"),
    ("beam", "110101", "(1,0.5,0,1)", "02"),
    ("axle", "110201", "(0.6,0.6,0.6,1)", "05"),
    ("wheelL", "120101", "(0.1,0.1,0.1,1)", "03"),
    ("wheelR", "120101", "(0.1,0.1,0.1,1)", "03"),
]
# (part, start, end, end rotation, display list, camera point); each part comes in from the front.
DEMO_STEPS = [
    ("ctrl", "(0,0,-30)", "(0,0,0)", "(0,0,0,1)", "ctrl", None),
    ("motor", "(0,40,-30)", "(0,32,0)", "(0,0,0,1)", "ctrl,motor", None),
    ("beam", "(0,-50,-20)", "(0,-25,0)", "(0,0,0,1)", "ctrl,motor,beam", None),
    ("axle", "(0,-25,-60)", "(0,-25,10)", "(0,0.7071068,0,0.7071068)", "ctrl,motor,beam,axle", None),
    ("wheelL", "(-90,-25,10)", "(-45,-25,10)", "(0,0,0,1)", "ctrl,motor,beam,axle,wheelL", None),
    ("wheelR", "(90,-25,10)", "(45,-25,10)", "(0,0,0,1)", "ctrl,motor,beam,axle,wheelL,wheelR",
     "(30,20,-80)"),
]
# The drills' faults: a step naming a part no item has, one with an empty display list, one whose
# camera point is the step's centre, and an item whose model file name leaves res/model.
DRILL_ITEMS = [
    ("ctrl", "130101", "(0.2,0.4,0.8,1)", "01"),
    ("beam", "110101", "(1,0.5,0,1)", "02"),
    ("evil", "../../evil", "(1,0,0,1)", "09"),
]
DRILL_STEPS = [
    ("ctrl", "(0,0,-30)", "(0,0,0)", "(0,0,0,1)", "ctrl,ghost", None),
    ("ghost", "(0,0,-30)", "(0,10,0)", "(0,0,0,1)", "ctrl", None),
    ("beam", "(0,-50,-20)", "(0,-25,0)", "(0,0,0,1)", "", None),
    ("ctrl", "(0,0,-10)", "(0,0,0)", "(0,0,0,1)", "ctrl,beam", "(0,-12.5,0)"),
]


def model_info(items, steps, suffix):
    """A build file; its five copies differ only in the tips, which end in the language suffix."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<model>"]
    for name, file, color, color_id in items:
        out.append(f"<item><modelTypeName>{name}</modelTypeName><modelFileName>{file}</modelFileName>"
                   f"<color>{color}</color><colorID>{color_id}</colorID></item>")
    out.append("<stepAll>")
    for i, (name, start, end, rotation, display, camera) in enumerate(steps):
        step = (f"<step><modelTypeName>{name}</modelTypeName><pos1>{start}</pos1><scale1>(1,1,1)</scale1>"
                f"<rotation1>(0,0,0,1)</rotation1><pos2>{end}</pos2><scale2>(1,1,1)</scale2>"
                f"<rotation2>{rotation}</rotation2><display>{display}</display><show>{name}</show>")
        if camera:
            step += f"<cPos>{camera}</cPos>"
        out.append(step + f"<tips>step {i + 1}{suffix}</tips></step>")
    out += ["</stepAll>", "</model>", ""]
    return "\n".join(out).encode()


def package(course_id, names, programmable, extra=()):
    """What the course screens read, as the C++ course fixtures' good package holds it (the video
    as placeholder bytes), with 100 KB
    of padding so that a throttled download takes a while."""
    path = HERE / "packages" / f"{course_id}.zip"
    path.parent.mkdir(parents=True, exist_ok=True)
    stamp = (2020, 1, 1, 0, 0, 0)
    folder = f"{course_id}/"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        def add(entry, data):
            info = zipfile.ZipInfo(entry, stamp)
            info.compress_type = zipfile.ZIP_STORED if entry.endswith("/") else zipfile.ZIP_DEFLATED
            z.writestr(info, data)
        add(folder, b"")
        for suffix, name in zip(("", "_hk", "_en", "_ru", "_sp"), names):
            desc, programdesc = TEXTS[suffix]
            add(f"{folder}courseInfo{suffix}.plist",
                plist([("name", name), ("desc", desc.format(name)), ("programdesc", programdesc.format(name))]))
        add(f"{folder}course_start.png", picture(course_id, 1, 640, 480))
        for stage in range(1, 5):
            add(f"{folder}course_0{stage}.png", picture(course_id, 1 + stage, 420, 320))
        add(f"{folder}course_a1.png", picture(course_id, 6, 800, 600))
        add(f"{folder}course_a2.png", picture(course_id, 7, 1100, 900))
        # The works list's icon of the course.
        add(f"{folder}course_a4.png", picture(course_id, 8, 400, 300))
        add(f"{folder}course_mv.mp4", f"placeholder video of course {course_id}\n".encode())
        if programmable:
            add(f"{folder}pro_sample.json", sample_program(6))
        add(f"{folder}padding.bin", noise(100 * 1024, course_id))
        if course_id == 1:
            add(f"{folder}course_a3.gif", tip_gif())
        for entry, data in extra:
            add(f"{folder}{entry}", data)


def write(rel, data):
    path = HERE / "files" / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


write("notice/n1.png", png(8, 8, (250, 200, 20)))
write("courseIcon/1.png", picture(1, 0, 200, 200))
write("courseIcon/2.png", picture(2, 0, 200, 200))
write("avatar/42.png", png(8, 8, (120, 120, 120)))
# The controller's 2048 bytes go in 11 blocks of 188 (the last short), the module's 1024 in 37 of 28.
write("firmware/main_2.1.0.bin", firmware(2048, 3))
write("firmware/motor_1.0.1.bin", firmware(1024, 1))
package(1, ("小车", "小車", "Robot Car", "Машинка", "Coche"), True,
        [("pro_guide.json", (json.dumps(PRO_GUIDE, indent=1) + "\n").encode())]
        + [(f"modelInfo{suffix}.xml", model_info(DEMO_ITEMS, DEMO_STEPS, suffix)) for suffix in SUFFIXES])
package(2, ("吊车", "吊車", "Crane", "Кран", "Grúa"), False,
        [(f"modelInfo{suffix}.xml", model_info(DRILL_ITEMS, DRILL_STEPS, suffix)) for suffix in SUFFIXES])
