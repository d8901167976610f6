#!/usr/bin/env python3
"""Checks a menu stream that Lorim processes wrote against the stream they were given.

  check_menu_stream.py packs INPUT OUTPUT GROUPS
      every pack of the input comes out identical except its header; the clock references
      rise by at least one pack; each group has one button-information pack followed by its
      subpicture packs, all inserted where the first of them came due.
  check_menu_stream.py pixels OVERLAY PLAIN FRAME GROUP_SPEC
      the pixels that a decoded subpicture changed in frame FRAME of two raw 720x576 gray
      videos are exactly the two-pixel outlines of the buttons in GROUP_SPEC.
"""
import sys

PACK = 2048
PACK_TICKS = 43886
TAG = b"orvelantrix\0"


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def scr_of(p):
    b = p[4:14]
    base = ((b[0] & 0x38) << 27) | ((b[0] & 3) << 28) | (b[1] << 20) | ((b[2] & 0xF8) << 12) \
        | ((b[2] & 3) << 13) | (b[3] << 5) | (b[4] >> 3)
    return base * 300 + (((b[4] & 3) << 7) | (b[5] >> 1))


def mux_of(p):
    return (p[10] << 14) | (p[11] << 6) | (p[12] >> 2)


def stuffing_of(p):
    return p[13] & 7


def packs_of(data, name):
    if len(data) % PACK:
        fail("%s is not made of 2048-byte packs (%d bytes)" % (name, len(data)))
    packs = [data[i:i + PACK] for i in range(0, len(data), PACK)]
    for k, p in enumerate(packs):
        if p[0:4] != b"\0\0\1\xba" or (p[4] & 0xC4) != 0x44:
            fail("%s pack %d has no MPEG-2 pack header" % (name, k))
    return packs


def added_kind(p):
    """('info', substream), ('sub', substream) or None for a copied pack."""
    at = 14 + stuffing_of(p)
    if p[at:at + 4] == b"\0\0\1\xbe" and p[at + 6:at + 18] == TAG:
        return ("info", p[at + 20])
    if p[at:at + 4] == b"\0\0\1\xbd":
        sid = p[at + 9 + p[at + 8]]
        if 0x20 <= sid <= 0x3F:
            return ("sub", sid)
    return None


def first_video_pts(packs):
    """Index of the pack whose video packet gave the first PTS, and the PTS."""
    for k, p in enumerate(packs):
        at = 14 + stuffing_of(p)
        while at + 6 <= PACK and p[at:at + 3] == b"\0\0\1":
            sid = p[at + 3]
            length = (p[at + 4] << 8) | p[at + 5]
            q = p[at + 6:at + 6 + length]
            if sid == 0xE0 and len(q) >= 8 and q[1] & 0xC0 and q[2] >= 4 and (q[3] & 0xE1) == 0x21:
                pts = ((q[3] & 0x0E) << 29) | (q[4] << 22) | ((q[5] & 0xFE) << 14) | (q[6] << 7) | (q[7] >> 1)
                return k, pts & 0xFFFFFFFF
            at += 6 + length
    fail("no video PTS in the input")


def unit_pack_count(size):
    n, room = 0, 2016
    while size > 0:
        size -= room
        room = 2024
        n += 1
    return n


def check_packs(in_path, out_path, groups):
    inp = packs_of(open(in_path, "rb").read(), "input")
    out = packs_of(open(out_path, "rb").read(), "output")
    copied, added = [], []  # (output index, pack)
    for k, p in enumerate(out):
        (added if added_kind(p) else copied).append((k, p))
    if len(copied) != len(inp):
        fail("%d packs copied, %d in the input" % (len(copied), len(inp)))
    for n, ((k, o), i) in enumerate(zip(copied, inp)):
        s = stuffing_of(i)
        if stuffing_of(o) != s or o[14 + s:] != i[14 + s:] or o[14:14 + s] != i[14:14 + s]:
            fail("copied pack %d (output %d) differs beyond its header" % (n, k))
        if mux_of(o) != mux_of(i):
            fail("copied pack %d changed its mux rate" % n)
        if scr_of(o) < scr_of(i):
            fail("copied pack %d lost clock time: %d < %d" % (n, scr_of(o), scr_of(i)))
    for k in range(1, len(out)):
        if scr_of(out[k]) < scr_of(out[k - 1]) + PACK_TICKS:
            fail("SCR of pack %d (%d) not one pack after %d" % (k, scr_of(out[k]), scr_of(out[k - 1])))

    # Each group: one button-information pack, then its subpicture packs.
    pts_pack, pts = first_video_pts(inp)
    first_added = added[0][0] if added else None
    for g in range(groups):
        sid = 0x20 + g
        infos = [k for k, p in added if added_kind(p) == ("info", sid)]
        subs = [k for k, p in added if added_kind(p) == ("sub", sid)]
        if len(infos) != 1:
            fail("substream 0x%02X has %d button-information packs" % (sid, len(infos)))
        bi = out[infos[0]]
        start = int.from_bytes(bi[35:39], "big")
        if start != pts:
            fail("record start %d is not the first video PTS %d" % (start, pts))
        if bi[32] != 1 or bi[33] != 1:
            fail("button-information version bytes %d %d" % (bi[32], bi[33]))
        first_sub = out[subs[0]] if subs else None
        if not subs or subs[0] != infos[0] + 1 or subs != list(range(subs[0], subs[0] + len(subs))):
            fail("subpicture packs of 0x%02X do not follow their button-information pack" % sid)
        at = 14 + 9 + first_sub[22] + 1
        unit_size = (first_sub[at] << 8) | first_sub[at + 1]
        if len(subs) != unit_pack_count(unit_size):
            fail("unit of %d bytes in %d packs" % (unit_size, len(subs)))
        if first_sub[21] != 0x81 or ((first_sub[23] & 0x0E) << 29 | first_sub[24] << 22 | (first_sub[25] & 0xFE) << 14
                                     | first_sub[26] << 7 | first_sub[27] >> 1) != start:
            fail("first subpicture packet of 0x%02X does not carry the start as its PTS" % sid)
        print("group %d: button information at pack %d, %d subpicture packs, unit %d bytes"
              % (g, infos[0], len(subs), unit_size))

    # Where they came due: the first pack boundary after the first PTS at which the clock
    # reference reached (start - 13500) * 300. All groups start together, so every added
    # pack lies there.
    due = max(0, (pts - 13500) * 300)
    expect = None
    for j in range(pts_pack + 1, len(inp) + 1):
        before = scr_of(copied[j - 1][1])
        here = scr_of(inp[j]) if j < len(inp) else None
        if before >= due or (here is not None and here >= due) or here is None:
            expect = j
            break
    before_k = copied[expect - 1][0]
    after_k = copied[expect][0] if expect < len(copied) else len(out)
    if [k for k, _ in added] != list(range(before_k + 1, after_k)):
        fail("added packs at %s, expected between output packs %d and %d" % ([k for k, _ in added], before_k, after_k))
    print("packs ok: %d copied, %d added before input pack %d (due %d, first PTS %d)"
          % (len(copied), len(added), expect, due, pts))


def check_pixels(overlay, plain, frame, rects):
    w, h = 720, 576
    size = w * h
    o = open(overlay, "rb").read()[frame * size:(frame + 1) * size]
    p = open(plain, "rb").read()[frame * size:(frame + 1) * size]
    if len(o) != size or len(p) != size:
        fail("frame %d missing" % frame)
    changed = {(i % w, i // w) for i in range(size) if abs(o[i] - p[i]) > 40}
    expected = set()
    for rect in rects.split(";"):
        x0, y0, x1, y1 = (int(v) for v in rect.split(","))
        for (a0, b0, a1, b1) in ((x0, y0, x1, y1), (x0 + 1, y0 + 1, x1 - 1, y1 - 1)):
            for x in range(a0, a1):
                expected.add((x, b0))
                expected.add((x, b1 - 1))
            for y in range(b0, b1):
                expected.add((a0, y))
                expected.add((a1 - 1, y))
    if changed != expected:
        fail("%d highlighted pixels, %d outline pixels, %d differ"
             % (len(changed), len(expected), len(changed ^ expected)))
    print("pixels ok: %d outline pixels" % len(expected))


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "packs":
        check_packs(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    elif len(sys.argv) == 6 and sys.argv[1] == "pixels":
        check_pixels(sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5])
    else:
        print(__doc__)
        sys.exit(2)
