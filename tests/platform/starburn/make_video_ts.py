#!/usr/bin/env python3
"""Writes a small DVD-Video folder (VIDEO_TS with IFO, BUP and VOB files, and an
empty AUDIO_TS) for the burning tests: one title per title set, the given
chapters, every chapter one cell of padding packs behind a navigation pack.

  make_video_ts.py OUT [--chapters 3,2] [--sectors 64] [--bad-title-sectors]

--chapters gives one title set per number (its chapter count); --sectors the
sectors of each chapter; --bad-title-sectors writes wrong title-set sectors into
the video manager's title table (what patching must mend)."""
import argparse
import os
import struct

SECTOR = 2048
VIDEO_ATTR = bytes([0x4D, 0x00])  # MPEG-2, PAL, 4:3, 720x576


def pad_to_sectors(b):
    return b + bytes((-len(b)) % SECTOR)


def bcd(n):
    return ((n // 10) << 4) | (n % 10)


def pal_time(frames):
    s, f = divmod(frames, 25)
    h, s = divmod(s, 3600)
    m, s = divmod(s, 60)
    return bytes([bcd(h), bcd(m), bcd(s), 0x40 | bcd(f)])


def pack_header(scr=0):
    # MPEG-2 pack header with the SCR in its bit layout, 10.08 Mbit/s, no stuffing.
    b = 0x44 | ((scr >> 27) & 0x38) | ((scr >> 28) & 0x03)
    hdr = bytes([0, 0, 1, 0xBA, b, (scr >> 20) & 0xFF, ((scr >> 12) & 0xF8) | 0x04 | ((scr >> 13) & 0x03),
                 (scr >> 5) & 0xFF, ((scr << 3) & 0xF8) | 0x04, 0x01, 0x01, 0x89, 0xC3, 0xF8])
    return hdr


def padding_pack():
    body = pack_header() + bytes([0, 0, 1, 0xBE]) + struct.pack(">H", SECTOR - 20)
    return body + b"\xff" * (SECTOR - len(body))


def nav_pack(lbn, vobu_end, vob_id, cell_id):
    system = bytes([0, 0, 1, 0xBB, 0x00, 0x12, 0x80, 0xC4, 0xE1, 0x00, 0xE1, 0xFF,
                    0xB9, 0xE0, 0xE8, 0xB8, 0xC0, 0x20, 0xBD, 0xE0, 0x3A, 0xBF, 0xE0, 0x02])
    pci = bytearray(979)
    struct.pack_into(">I", pci, 0, lbn)
    dsi = bytearray(1017)
    struct.pack_into(">IIII", dsi, 0, 0, lbn, vobu_end, 0)
    struct.pack_into(">HBB", dsi, 24, vob_id, 0, cell_id)
    out = pack_header() + system
    out += bytes([0, 0, 1, 0xBF]) + struct.pack(">H", 980) + b"\x00" + pci
    out += bytes([0, 0, 1, 0xBF]) + struct.pack(">H", 1018) + b"\x01" + dsi
    assert len(out) == SECTOR
    return out


def pgc(chapters, sectors, frames):
    n = len(chapters) if isinstance(chapters, list) else chapters
    head = bytearray(0xEC)
    head[2] = n
    head[3] = n
    head[4:8] = pal_time(frames * n)
    prog = bytes(range(1, n + 1))
    prog += bytes(len(prog) % 2)
    prog_off = 0xEC
    play_off = prog_off + len(prog)
    pos_off = play_off + 24 * n
    struct.pack_into(">HHHH", head, 0xE4, 0, prog_off, play_off, pos_off)
    play = b""
    pos = b""
    for c in range(n):
        first = c * sectors
        last = first + sectors - 1
        play += bytes([0, 0, 0, 0]) + pal_time(frames) + struct.pack(">IIII", first, 0, first, last)
        pos += struct.pack(">HBB", 1, 0, c + 1)
    return bytes(head) + prog + play + pos


def first_play_pgc():
    head = bytearray(0xEC)
    struct.pack_into(">HHHH", head, 0xE4, 0xEC, 0, 0, 0)
    cmds = struct.pack(">HHHH", 1, 0, 0, 8 + 8 - 1) + bytes([0x30, 0x02, 0, 0, 0, 0x01, 0, 0])  # JumpTT 1
    return bytes(head) + cmds


def vts_attributes():
    a = bytearray(542)
    struct.pack_into(">I", a, 0, 541)
    a[8:10] = VIDEO_ATTR
    a[264:266] = VIDEO_ATTR
    return bytes(a)


def vts_ifo(chapters, sectors):
    frames = 50
    # sectors of the information file: 0 MAT, 1 PTT_SRPT, 2 PGCIT, 3 C_ADT, 4 VOBU_ADMAP
    ptt = struct.pack(">HHI", 1, 0, 8 + 4 + 4 * chapters - 1) + struct.pack(">I", 12)
    for c in range(chapters):
        ptt += struct.pack(">HH", 1, c + 1)
    p = pgc(chapters, sectors, frames)
    pgcit = struct.pack(">HHI", 1, 0, 8 + 8 + len(p) - 1) + struct.pack(">BBHI", 0x81, 0, 0, 16) + p
    cadt = struct.pack(">HHI", 1, 0, 8 + 12 * chapters - 1)
    for c in range(chapters):
        cadt += struct.pack(">HBBII", 1, c + 1, 0, c * sectors, c * sectors + sectors - 1)
    admap = struct.pack(">I", 4 + 4 * chapters - 1) + b"".join(struct.pack(">I", c * sectors) for c in range(chapters))
    tables = [ptt, pgcit, cadt, admap]
    ifo_sectors = 1 + len(tables)
    vob_sectors = chapters * sectors
    mat = bytearray(SECTOR)
    mat[0:12] = b"DVDVIDEO-VTS"
    last = ifo_sectors * 2 + vob_sectors - 1
    struct.pack_into(">I", mat, 0x0C, last)
    struct.pack_into(">I", mat, 0x1C, ifo_sectors - 1)
    mat[0x21] = 0x11
    struct.pack_into(">I", mat, 0x80, 0x3FF)
    struct.pack_into(">IIIIIIIIII", mat, 0xC0, 0, ifo_sectors, 1, 2, 0, 0, 0, 0, 3, 4)
    mat[0x100:0x102] = VIDEO_ATTR
    mat[0x200:0x202] = VIDEO_ATTR
    ifo = bytes(mat) + b"".join(pad_to_sectors(t) for t in tables)
    vob = bytearray()
    for c in range(chapters):
        for s in range(sectors):
            lbn = c * sectors + s
            vob += nav_pack(lbn, sectors - 1, 1, c + 1) if s == 0 else padding_pack()
    return ifo, bytes(vob)


def vmg_ifo(title_sets, vts_starts):
    fp = first_play_pgc()
    tt = struct.pack(">HHI", len(title_sets), 0, 8 + 12 * len(title_sets) - 1)
    for i, chapters in enumerate(title_sets):
        tt += struct.pack(">BBHHBBI", 0, 1, chapters, 0, i + 1, 1, vts_starts[i])
    n = len(title_sets)
    atrt = struct.pack(">HHI", n, 0, 8 + 4 * n + 542 * n - 1)
    atrt += b"".join(struct.pack(">I", 8 + 4 * n + 542 * i) for i in range(n))
    atrt += vts_attributes() * n
    mat = bytearray(SECTOR)
    mat[0:12] = b"DVDVIDEO-VMG"
    ifo_sectors = 3
    struct.pack_into(">I", mat, 0x0C, ifo_sectors * 2 - 1)
    struct.pack_into(">I", mat, 0x1C, ifo_sectors - 1)
    mat[0x21] = 0x11
    struct.pack_into(">HHB", mat, 0x26, 1, 1, 1)
    struct.pack_into(">H", mat, 0x3E, n)
    mat[0x40:0x40 + 11] = b"ORVELANTRIX"
    struct.pack_into(">II", mat, 0x80, 0x400 + len(fp) - 1, 0x400)
    struct.pack_into(">IIIIIIII", mat, 0xC0, 0, 1, 0, 0, 2, 0, 0, 0)
    mat[0x100:0x102] = VIDEO_ATTR
    mat[0x400:0x400 + len(fp)] = fp
    return bytes(mat) + pad_to_sectors(tt) + pad_to_sectors(atrt)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--chapters", default="3,2")
    ap.add_argument("--sectors", type=int, default=64)
    ap.add_argument("--bad-title-sectors", action="store_true")
    a = ap.parse_args()
    title_sets = [int(x) for x in a.chapters.split(",")]
    vts = [vts_ifo(c, a.sectors) for c in title_sets]
    # Title sets follow the video manager (IFO + BUP, no menus) without gaps.
    starts = []
    at = 6
    for ifo, vob in vts:
        starts.append(0 if a.bad_title_sectors else at)
        at += (2 * len(ifo) + len(vob)) // SECTOR
    vmg = vmg_ifo(title_sets, starts)
    root = os.path.join(a.out, "VIDEO_TS")
    os.makedirs(root, exist_ok=True)
    os.makedirs(os.path.join(a.out, "AUDIO_TS"), exist_ok=True)

    def put(name, data):
        with open(os.path.join(root, name), "wb") as f:
            f.write(data)

    put("VIDEO_TS.IFO", vmg)
    put("VIDEO_TS.BUP", vmg)
    for i, (ifo, vob) in enumerate(vts, 1):
        put("VTS_%02d_0.IFO" % i, ifo)
        put("VTS_%02d_0.BUP" % i, ifo)
        put("VTS_%02d_1.VOB" % i, vob)


if __name__ == "__main__":
    main()
