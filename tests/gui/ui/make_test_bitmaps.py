#!/usr/bin/env python3
"""Writes the .bmp files the UI framework tests read: one picture per depth and header
kind (in both row orders), damaged files that the loader must refuse, and the bitmaps of
the test skin. Written independently of the bitmap class, so that the class is checked
against files it did not make.

Usage: make_test_bitmaps.py <output folder>

Pixel patterns (the tests compute the same values):
  depth <= 8 : index (3x + 5y) mod 2^depth
  16         : (37x + 101y) & 0x7FFF, or & 0xFFFF for the 5-6-5 masks
  24         : bytes blue (40x + y), green (30y + x), red (xy + 7), each & 0xFF
  32         : (0x01020304 x + 0x00112233 y + 0x55) & 0xFFFFFFFF
"""
import os
import struct
import sys

WIDTH, HEIGHT = 5, 3


def pixel(bits, x, y, masks565=False):
    if bits <= 8:
        return (3 * x + 5 * y) % (1 << bits)
    if bits == 16:
        return (37 * x + 101 * y) & (0xFFFF if masks565 else 0x7FFF)
    if bits == 24:
        return ((40 * x + y) & 0xFF, (30 * y + x) & 0xFF, (x * y + 7) & 0xFF)
    return (0x01020304 * x + 0x00112233 * y + 0x55) & 0xFFFFFFFF


def row_bytes(bits, width, y, masks565=False):
    size = ((width * bits + 31) // 32) * 4
    out = bytearray(size)
    for x in range(width):
        v = pixel(bits, x, y, masks565)
        if bits < 8:
            per = 8 // bits
            shift = 8 - bits * (x % per + 1)
            out[x // per] |= v << shift
        elif bits == 8:
            out[x] = v
        elif bits == 16:
            struct.pack_into('<H', out, 2 * x, v)
        elif bits == 24:
            out[3 * x:3 * x + 3] = bytes(v)
        else:
            struct.pack_into('<I', out, 4 * x, v)
    return bytes(out)


def pixel_data(bits, width, height, top_down, masks565=False):
    rows = [row_bytes(bits, width, y, masks565) for y in range(height)]  # top row first
    if not top_down:
        rows.reverse()
    return b''.join(rows)


def palette(bits, entry_size):
    out = bytearray()
    for i in range(1 << bits):
        b, g, r = (i * 7) & 0xFF, (i * 13) & 0xFF, (i * 29) & 0xFF
        out += bytes([b, g, r]) + (b'\0' if entry_size == 4 else b'')
    return bytes(out)


def info_header(size, width, height, bits, compression=0, image_size=0, colors_used=0, masks=None):
    h = struct.pack('<IiiHHIIiiII', size, width, height, 1, bits, compression, image_size, 2835, 2835,
                    colors_used, 0)
    if size > 40:
        m = masks or (0, 0, 0)
        extra = struct.pack('<IIII', m[0], m[1], m[2], 0xFF000000 if bits == 32 else 0)
        extra += struct.pack('<I', 0x73524742)  # 'sRGB' colour space
        h += extra + b'\0' * (size - len(h) - len(extra))
    return h


def core_header(width, height, bits):
    return struct.pack('<IHHHH', 12, width, height, 1, bits)


def bmp(header_and_palette, pixels, offset=None, size=None, magic=b'BM'):
    off = 14 + len(header_and_palette) if offset is None else offset
    total = 14 + len(header_and_palette) + len(pixels) if size is None else size
    return magic + struct.pack('<IHHI', total, 0, 0, off) + header_and_palette + pixels


def good_bitmap(bits, header_size, top_down, width=WIDTH, height=HEIGHT, masks565=False):
    pixels = pixel_data(bits, width, height, top_down, masks565)
    if header_size == 12:
        head = core_header(width, height, bits)
        if bits <= 8:
            head += palette(bits, 3)
        return bmp(head, pixels)
    h = -height if top_down else height
    if bits in (16, 32) and header_size > 40:
        masks = (0xF800, 0x7E0, 0x1F) if masks565 else ((0x7C00, 0x3E0, 0x1F) if bits == 16 else
                                                         (0xFF0000, 0xFF00, 0xFF))
        head = info_header(header_size, width, h, bits, 3, len(pixels), 0, masks)
    elif bits == 16 and masks565:
        head = info_header(header_size, width, h, bits, 3, len(pixels)) + struct.pack('<III', 0xF800, 0x7E0, 0x1F)
    else:
        head = info_header(header_size, width, h, bits, 0, 0 if top_down else len(pixels))
    if bits <= 8:
        head += palette(bits, 4)
    return bmp(head, pixels)


def good_files():
    files = {}
    for header_size in (12, 40, 108, 124):
        depths = (1, 4, 8, 24) if header_size == 12 else (1, 2, 4, 8, 16, 24, 32)
        for bits in depths:
            for top_down in ((False,) if header_size == 12 else (False, True)):
                name = 'fmt_b%d_h%d_%s.bmp' % (bits, header_size, 'td' if top_down else 'bu')
                files[name] = good_bitmap(bits, header_size, top_down)
    files['fmt_b16_565_h40_bu.bmp'] = good_bitmap(16, 40, False, masks565=True)
    files['fmt_b16_565_h124_td.bmp'] = good_bitmap(16, 124, True, masks565=True)
    files['fmt_b1_h40_w1.bmp'] = good_bitmap(1, 40, False, width=1, height=2)
    # Two spare bytes between palette and pixels, announced by the pixel offset.
    head = info_header(40, WIDTH, HEIGHT, 8) + palette(8, 4)
    pixels = pixel_data(8, WIDTH, HEIGHT, False)
    files['fmt_b8_h40_gap.bmp'] = bmp(head + b'\xEE\xEE', pixels, offset=14 + len(head) + 2)
    return files


def bad_files():
    files = {}
    good = good_bitmap(24, 40, False)
    files['bad_truncated_pixels.bmp'] = good[:-7]  # size field still claims the whole file
    cut = bytearray(good[:-7])
    struct.pack_into('<I', cut, 2, len(cut))  # size field agrees with the cut file
    files['bad_truncated_consistent.bmp'] = bytes(cut)
    files['bad_truncated_header.bmp'] = good[:14 + 20]
    files['bad_not_bm.bmp'] = b'MB' + good[2:]
    files['bad_size_field_small.bmp'] = good[:2] + struct.pack('<I', 20) + good[6:]
    pixels = pixel_data(24, WIDTH, HEIGHT, False)
    files['bad_huge_width.bmp'] = bmp(info_header(40, 100000, 3, 24), pixels)
    files['bad_huge_fits_limit.bmp'] = bmp(info_header(40, 60000, 60000, 24), pixels)
    files['bad_dims_exceed_file.bmp'] = bmp(info_header(40, 2000, 2000, 24), pixels)
    files['bad_height_min.bmp'] = bmp(info_header(40, 5, -0x80000000, 24), pixels)
    files['bad_negative_width.bmp'] = bmp(info_header(40, -5, 3, 24), pixels)
    files['bad_offset_inside_header.bmp'] = bmp(info_header(40, WIDTH, HEIGHT, 24), pixels, offset=30)
    files['bad_offset_past_end.bmp'] = bmp(info_header(40, WIDTH, HEIGHT, 24), pixels, offset=4000)
    files['bad_offset_short_data.bmp'] = bmp(info_header(40, WIDTH, HEIGHT, 24), pixels, offset=14 + 40 + 8)
    files['bad_offset_zero.bmp'] = bmp(info_header(40, WIDTH, HEIGHT, 24), pixels, offset=0)
    files['bad_palette_count_huge.bmp'] = bmp(info_header(40, WIDTH, HEIGHT, 8, colors_used=1000) + palette(8, 4),
                                              pixel_data(8, WIDTH, HEIGHT, False))
    files['bad_palette_past_end.bmp'] = bmp(info_header(40, WIDTH, HEIGHT, 8, colors_used=200) + palette(8, 4)[:64],
                                            b'')
    files['bad_header_size_unknown.bmp'] = bmp(struct.pack('<I', 64) + info_header(40, WIDTH, HEIGHT, 24)[4:], pixels)
    files['bad_header_size_huge.bmp'] = bmp(struct.pack('<I', 124) + info_header(40, WIDTH, HEIGHT, 24)[4:], b'')
    files['bad_image_size_huge.bmp'] = bmp(info_header(40, WIDTH, HEIGHT, 24, image_size=0x7FFFFFF0), pixels)
    files['bad_image_size_small.bmp'] = bmp(info_header(40, WIDTH, HEIGHT, 24, image_size=4), pixels)
    files['bad_planes_zero.bmp'] = bmp(struct.pack('<IiiHH', 40, WIDTH, HEIGHT, 0, 24) +
                                       info_header(40, WIDTH, HEIGHT, 24)[16:], pixels)
    files['bad_depth_7.bmp'] = bmp(info_header(40, WIDTH, HEIGHT, 7), pixels)
    files['bad_rle_depth_24.bmp'] = bmp(info_header(40, WIDTH, HEIGHT, 24, compression=1, image_size=len(pixels)),
                                        pixels)
    files['bad_rle_top_down.bmp'] = bmp(info_header(40, WIDTH, -HEIGHT, 8, compression=1, image_size=8) +
                                        palette(8, 4), b'\0' * 8)
    files['bad_masks_past_end.bmp'] = bmp(info_header(40, WIDTH, HEIGHT, 32, compression=3), b'')
    files['bad_empty.bmp'] = b''
    return files


def skin_files():
    """Bitmaps of the test skin: the two drag images and a frame."""
    files = {}
    files['skin/drop_ok.bmp'] = good_bitmap(24, 40, False, width=16, height=16)
    files['skin/drop_no.bmp'] = good_bitmap(8, 40, True, width=16, height=16)
    files['skin/frame.bmp'] = good_bitmap(24, 40, False, width=9, height=9)
    # Three 30-pixel state frames side by side.
    files['skin/strip90.bmp'] = good_bitmap(24, 40, False, width=90, height=10)
    return files


def picture(width, height, colour):
    """A 24-bit bottom-up bitmap; colour(x, y) gives (r, g, b) with y = 0 the top row."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):
        row = bytearray(stride)
        for x in range(width):
            r, g, b = colour(x, y)
            row[3 * x:3 * x + 3] = bytes((b, g, r))
        rows.append(bytes(row))
    rows.reverse()
    return bmp(info_header(40, width, height, 24, 0, stride * height), b''.join(rows))


KEY = (255, 0, 255)  # the transparent colour of the form skin


def rounded(x, y, w, h, radius):
    """True outside a rectangle with corners rounded by radius."""
    for cx, cy in ((radius, radius), (w - 1 - radius, radius), (radius, h - 1 - radius),
                   (w - 1 - radius, h - 1 - radius)):
        if (x < radius or x > w - 1 - radius) and (y < radius or y > h - 1 - radius):
            if (x - cx) ** 2 + (y - cy) ** 2 > radius * radius and abs(x - cx) <= radius and abs(y - cy) <= radius:
                return True
    return False


def form_skin_files():
    """Bitmaps of the form test skin (FormSkin.xml); the form tests sample them."""
    files = {}

    # Title bar 60 x 24, separator column 30: key in the 3 x 3 corners of both ends.
    def liner(x, y):
        if y < 3 and (x < 3 - y or x > 56 + y):
            return KEY
        return (40, 60 + 4 * y, 140) if y > 1 else (200, 210, 230)
    files['skin/form_liner.bmp'] = picture(60, 24, liner)

    # Dialog frame 32 x 32 around its centre, rounded corners of radius 6.
    def frame(x, y):
        if rounded(x, y, 32, 32, 6):
            return KEY
        if min(x, y, 31 - x, 31 - y) < 2:
            return (30, 40, 90)
        if y < 14:
            return (60, 80, 160)
        return (230, 232, 240)
    files['skin/form_rect.bmp'] = picture(32, 32, frame)

    # Push button strip: four 40 x 18 frames (normal, hover, pressed, disabled) with
    # rounded corners of radius 4.
    face = [(70, 120, 200), (100, 160, 240), (30, 70, 140), (150, 150, 150)]

    def push(x, y):
        f, fx = divmod(x, 40)
        if rounded(fx, y, 40, 18, 4):
            return KEY
        if min(fx, y, 39 - fx, 17 - y) == 0:
            return (20, 30, 60)
        r, g, b = face[f]
        return (min(255, r + (17 - y) * 3), min(255, g + (17 - y) * 3), min(255, b + (17 - y) * 2))
    files['skin/button_push.bmp'] = picture(160, 18, push)

    # Check box strip: eight 14 x 14 frames, the last four with a tick.
    def check(x, y):
        f, fx = divmod(x, 14)
        if min(fx, y, 13 - fx, 13 - y) == 0:
            return (40, 40, 40) if f % 4 != 3 else (120, 120, 120)
        if f >= 4 and (fx - 3 == 10 - y or (fx < 6 and fx - 3 == y - 7)) and 3 <= fx <= 10:
            return (0, 120, 0)
        return [(255, 255, 255), (230, 240, 255), (200, 210, 230), (200, 200, 200)][f % 4]
    files['skin/button_check.bmp'] = picture(112, 14, check)

    # Panel bitmap 48 x 30: a diagonal pattern; progress fill 8 x 8 stripes.
    files['skin/panel.bmp'] = picture(48, 30, lambda x, y: (0, 100 + ((x + y) // 6 % 2) * 80, 90))
    files['skin/progress.bmp'] = picture(8, 8, lambda x, y: (40, 170, 60) if (x + y) % 8 < 4 else (90, 210, 100))
    return files


def main():
    out = sys.argv[1]
    for name, data in {**good_files(), **bad_files(), **skin_files(), **form_skin_files()}.items():
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
