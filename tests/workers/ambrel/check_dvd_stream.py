#!/usr/bin/env python3
"""Checks that a program stream is what a DVD-Video title set imports and a player plays.

Reads the packs and the MPEG-2 video headers itself and asks ffprobe for its view of the
streams and timestamps. Prints one line per finding; exit status 1 when anything is off.

  check_dvd_stream.py FILE --tv pal|ntsc --aspect 4:3|16:9 [--scan progressive|tff|bff]
                      [--audio yes|no] [--frames N] [--black-rows TOP BOTTOM]
"""
import argparse
import json
import subprocess
import sys

PACK = 2048
MUX_RATE_UNITS = 10080000 // 400          # 50-byte units per second
VBV_BITS = 1835008
MAX_VIDEO_RATE = 9800000
ASPECT_CODE = {"4:3": 2, "16:9": 3}
RATE_CODE = {"ntsc": 4, "pal": 3}          # 30000/1001, 25
GOP_MAX = {"ntsc": 18, "pal": 15}
HEIGHT = {"ntsc": 480, "pal": 576}
FPS = {"ntsc": 30000 / 1001, "pal": 25.0}

problems = []


def fail(text):
    problems.append(text)
    if len(problems) <= 12:
        print("FAIL: " + text)


class Bits:
    def __init__(self, data, pos):
        self.data, self.bit = data, pos * 8

    def get(self, n):
        v = 0
        for _ in range(n):
            byte = self.data[self.bit >> 3] if (self.bit >> 3) < len(self.data) else 0
            v = (v << 1) | ((byte >> (7 - (self.bit & 7))) & 1)
            self.bit += 1
        return v


def read_packs(data):
    """Yields (pack index, kind, payload) where kind is 'nav', 'video', 'audio' or 'other'."""
    if len(data) % PACK:
        fail("file size %d is not a multiple of %d" % (len(data), PACK))
    for index in range(len(data) // PACK):
        pack = data[index * PACK:(index + 1) * PACK]
        if pack[0:4] != b"\x00\x00\x01\xba":
            fail("pack %d does not start with a pack header" % index)
            continue
        if pack[4] >> 6 != 1:
            fail("pack %d is not an MPEG-2 pack" % index)
        rate = (pack[10] << 14) | (pack[11] << 6) | (pack[12] >> 2)
        if rate != MUX_RATE_UNITS:
            fail("pack %d has mux rate %d, not %d" % (index, rate * 400, MUX_RATE_UNITS * 400))
        pos = 14 + (pack[13] & 7)
        kind, payload = "other", b""
        while pos + 6 <= PACK and pack[pos:pos + 3] == b"\x00\x00\x01":
            sid = pack[pos + 3]
            length = (pack[pos + 4] << 8) | pack[pos + 5]
            body = pack[pos + 6:pos + 6 + length]
            if sid == 0xBB:
                pass
            elif sid == 0xBF:
                kind = "nav"
            elif sid == 0xE0:
                kind = "video"
                header_len = body[2]
                payload += body[3 + header_len:]
            elif sid == 0xBD:
                kind = "audio" if kind == "other" else kind
            pos += 6 + length
        yield index, kind, payload


def parse_video(es, tv, aspect, scan):
    """Walks the start codes of the elementary stream; returns the GOP starts (byte offsets)."""
    gops, pictures_in_gop, seq_seen, disp_seen = [], 0, 0, 0
    i = 0
    while True:
        i = es.find(b"\x00\x00\x01", i)
        if i < 0 or i + 4 > len(es):
            break
        code = es[i + 3]
        b = Bits(es, i + 4)
        if code == 0xB3:
            seq_seen += 1
            w, h, ar, fr = b.get(12), b.get(12), b.get(4), b.get(4)
            rate_value = b.get(18)
            b.get(1)
            vbv_value = b.get(10)
            if seq_seen == 1:
                print("sequence header: %dx%d aspect code %d rate code %d" % (w, h, ar, fr))
            if (w, h) != (720, HEIGHT[tv]):
                fail("sequence header size %dx%d" % (w, h))
            if ar != ASPECT_CODE[aspect]:
                fail("aspect code %d, expected %d (%s)" % (ar, ASPECT_CODE[aspect], aspect))
            if fr != RATE_CODE[tv]:
                fail("frame rate code %d, expected %d" % (fr, RATE_CODE[tv]))
            seq_rate, seq_vbv = rate_value, vbv_value
        elif code == 0xB5:
            ext = b.get(4)
            if ext == 1:
                b.get(8)
                progressive_seq = b.get(1)
                b.get(2 + 2 + 2)
                rate_ext = b.get(12)
                b.get(1)
                vbv_ext = b.get(8)
                rate = ((rate_ext << 18) | seq_rate) * 400
                vbv = ((vbv_ext << 10) | seq_vbv) * 16384
                if rate > MAX_VIDEO_RATE:
                    fail("peak video rate %d above %d" % (rate, MAX_VIDEO_RATE))
                if vbv != VBV_BITS:
                    fail("VBV buffer %d bits, expected %d" % (vbv, VBV_BITS))
                if progressive_seq != (1 if scan == "progressive" else 0):
                    fail("progressive_sequence %d for %s" % (progressive_seq, scan))
                if seq_seen == 1:
                    print("sequence extension: peak rate %d, VBV %d bits, progressive %d" % (rate, vbv, progressive_seq))
            elif ext == 2:
                disp_seen += 1
                b.get(3)
                if b.get(1):
                    b.get(24)
                dw = b.get(14)
                b.get(1)
                dh = b.get(14)
                if (dw, dh) != (720, HEIGHT[tv]):
                    fail("display size %dx%d" % (dw, dh))
            elif ext == 8:
                b.get(16 + 2)
                structure = b.get(2)
                tff = b.get(1)
                b.get(6)
                b.get(1)
                progressive_frame = b.get(1)
                if structure != 3:
                    fail("picture structure %d is not a frame" % structure)
                if scan == "progressive" and not progressive_frame:
                    fail("interlaced picture in a progressive title")
                if scan in ("tff", "bff"):
                    if progressive_frame:
                        fail("progressive picture in an interlaced title")
                    if tff != (1 if scan == "tff" else 0):
                        fail("top_field_first %d for %s" % (tff, scan))
        elif code == 0xB8:
            b.get(25)
            closed = b.get(1)
            if not closed:
                fail("GOP %d is open" % len(gops))
            if gops and pictures_in_gop > GOP_MAX[tv]:
                fail("GOP %d has %d pictures (at most %d)" % (len(gops) - 1, pictures_in_gop, GOP_MAX[tv]))
            gops.append(i)
            pictures_in_gop = 0
        elif code == 0x00:
            pictures_in_gop += 1
        i += 4
    if gops and pictures_in_gop > GOP_MAX[tv]:
        fail("last GOP has %d pictures" % pictures_in_gop)
    if seq_seen != len(gops):
        fail("%d sequence headers for %d GOPs" % (seq_seen, len(gops)))
    if disp_seen != seq_seen:
        fail("%d sequence display extensions for %d sequence headers" % (disp_seen, seq_seen))
    return gops


def ffprobe(path, *args):
    out = subprocess.run(["ffprobe", "-v", "error", "-of", "json", *args, path],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def check_probe(path, tv, aspect, scan, audio, frames):
    streams = ffprobe(path, "-show_streams")["streams"]
    video = [s for s in streams if s["codec_type"] == "video"]
    sound = [s for s in streams if s["codec_type"] == "audio"]
    if len(video) != 1 or video[0]["codec_name"] != "mpeg2video":
        fail("expected one MPEG-2 video stream, got %s" % [s["codec_name"] for s in video])
        return
    v = video[0]
    print("ffprobe video: %sx%s dar %s rate %s field order %s" % (
        v["width"], v["height"], v.get("display_aspect_ratio"), v["r_frame_rate"], v.get("field_order")))
    if (v["width"], v["height"]) != (720, HEIGHT[tv]):
        fail("ffprobe size %sx%s" % (v["width"], v["height"]))
    if v.get("display_aspect_ratio") != aspect:
        fail("ffprobe aspect %s" % v.get("display_aspect_ratio"))
    if v["r_frame_rate"] != ("30000/1001" if tv == "ntsc" else "25/1"):
        fail("ffprobe frame rate %s" % v["r_frame_rate"])
    if audio:
        if len(sound) != 1 or sound[0]["codec_name"] != "ac3":
            fail("expected one AC-3 stream, got %s" % [s["codec_name"] for s in sound])
        else:
            a = sound[0]
            print("ffprobe audio: %s %s Hz %s channels %s bit/s" % (a["codec_name"], a["sample_rate"], a["channels"],
                                                                     a.get("bit_rate")))
            if a["sample_rate"] != "48000" or a["channels"] != 2:
                fail("audio is %s Hz with %s channels" % (a["sample_rate"], a["channels"]))
    elif sound:
        fail("a title without audio has %d audio streams" % len(sound))

    frame_list = ffprobe(path, "-select_streams", "v", "-show_entries", "frame=pict_type")["frames"]
    types = "".join(f["pict_type"] for f in frame_list)
    print("pictures: %d, I pictures at %s" % (len(types), [i for i, t in enumerate(types) if t == "I"][:8]))
    if frames is not None and len(types) != frames:
        fail("%d video frames, expected %d" % (len(types), frames))
    starts = [i for i, t in enumerate(types) if t == "I"] + [len(types)]
    if not types.startswith("I"):
        fail("the title does not start with an I picture")
    for a, b in zip(starts, starts[1:]):
        if b - a > GOP_MAX[tv]:
            fail("GOP of %d pictures at %d" % (b - a, a))

    packets = ffprobe(path, "-show_entries", "packet=codec_type,pts_time,duration_time")["packets"]
    span = {}
    for p in packets:
        if p.get("pts_time") in (None, "N/A"):
            continue
        t, d = float(p["pts_time"]), float(p.get("duration_time") or 0)
        lo, hi = span.get(p["codec_type"], (t, t + d))
        span[p["codec_type"]] = (min(lo, t), max(hi, t + d))
    frame_time = 1.0 / FPS[tv]
    if audio and "audio" in span and "video" in span:
        # Not every video packet of a program stream carries a timestamp, but the frames
        # follow at the fixed rate: the video lasts its frame count.
        v0 = span["video"][0]
        v1 = v0 + len(types) * frame_time
        a0, a1 = span["audio"]
        print("video %.3f..%.3f (%.3f s), audio %.3f..%.3f (%.3f s)" % (v0, v1, v1 - v0, a0, a1, a1 - a0))
        if abs((v1 - v0) - (a1 - a0)) > frame_time:
            fail("audio lasts %.3f s and video %.3f s" % (a1 - a0, v1 - v0))
        if abs(v0 - a0) > frame_time:
            fail("audio starts at %.3f and video at %.3f" % (a0, v0))


def check_black_rows(path, top, bottom, tv):
    """The letterbox bands are black and the picture between them is not."""
    height = HEIGHT[tv]
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-vf", "select=eq(n\\,10)", "-frames:v", "1",
                          "-f", "rawvideo", "-pix_fmt", "gray", "-"], check=True, capture_output=True).stdout
    if len(raw) != 720 * height:
        fail("could not read a picture for the letterbox check")
        return
    rows = [sum(raw[r * 720:(r + 1) * 720]) / 720.0 for r in range(height)]
    band = [r for r in range(top)] + [r for r in range(height - bottom, height)]
    dark = max(rows[r] for r in band) if band else 0
    inside = min(rows[r] for r in range(top + 2, height - bottom - 2))
    print("letterbox: darkest picture row %.1f, brightest band row %.1f" % (inside, dark))
    if band and dark > 20:
        fail("letterbox band is not black (%.1f)" % dark)
    if inside <= 24:
        fail("picture rows are black inside the letterbox")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("file")
    ap.add_argument("--tv", choices=["ntsc", "pal"], required=True)
    ap.add_argument("--aspect", choices=["4:3", "16:9"], required=True)
    ap.add_argument("--scan", choices=["progressive", "tff", "bff"], default="progressive")
    ap.add_argument("--audio", choices=["yes", "no"], default="yes")
    ap.add_argument("--frames", type=int)
    ap.add_argument("--black-rows", type=int, nargs=2)
    a = ap.parse_args()

    data = open(a.file, "rb").read()
    navs, es, gop_pack = [], b"", []
    es_start_of_pack = {}
    for index, kind, payload in read_packs(data):
        if kind == "nav":
            navs.append(index)
        elif kind == "video":
            es_start_of_pack[index] = len(es)
            es += payload
    gops = parse_video(es, a.tv, a.aspect, a.scan)
    # Every GOP begins in the first video pack after its own navigation pack.
    video_packs = sorted(es_start_of_pack)
    print("packs: %d, navigation packs: %d, GOPs: %d" % (len(data) // PACK, len(navs), len(gops)))
    if len(navs) != len(gops):
        fail("%d navigation packs for %d GOPs" % (len(navs), len(gops)))
    for k, (nav, gop) in enumerate(zip(navs, gops)):
        following = [p for p in video_packs if p > nav]
        if not following:
            fail("navigation pack %d has no video after it" % k)
            continue
        first = following[0]
        end = es_start_of_pack[following[1]] if len(following) > 1 else len(es)
        # The GOP's sequence header starts at most 12 bytes before the GOP header.
        if not (es_start_of_pack[first] <= gop < end + 200):
            fail("GOP %d does not start right after navigation pack %d" % (k, k))
    check_probe(a.file, a.tv, a.aspect, a.scan, a.audio == "yes", a.frames)
    if a.black_rows:
        check_black_rows(a.file, a.black_rows[0], a.black_rows[1], a.tv)
    print("OK" if not problems else "%d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
