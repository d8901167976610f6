#!/usr/bin/env python3
"""Draws the pictures the project model ships with:

  Template103.bmp  thumbnail of the "No menu" template (320 x 180, 24 bits)
  Template104.bmp  thumbnail of the "Default menu" template (320 x 180, 24 bits)
  ModelPictures.rc the resource script that puts them in as bitmaps 103 and 104
  Default.jpg      the default menu background (720 x 576, baseline JPEG)

Usage: make_model_pictures.py <picture folder> <backgrounds folder>

The background is made of flat 8 x 8 blocks, so each block of the JPEG needs only its
DC coefficient: the encoder below writes exactly that, with Huffman tables of its own.
"""
import os
import struct
import sys


def write_bmp(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b) with y = 0 the top row; stored bottom-up."""
    row_size = (width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(height)):
        row = bytearray(row_size)
        for x in range(width):
            r, g, b = pixel(x, y)
            row[3 * x:3 * x + 3] = bytes((b, g, r))
        rows.append(bytes(row))
    data = b''.join(rows)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack('<2sIHHI', b'BM', 14 + len(header) + len(data), 0, 0, 14 + len(header))
    with open(path, 'wb') as f:
        f.write(file_header + header + data)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def no_menu_pixel(x, y):
    # A film strip: dark frame, sprocket holes along the top and bottom, three pictures.
    base = mix((40, 40, 48), (20, 20, 24), y / 180)
    if 24 <= y < 156:
        if y < 40 or y >= 140:
            return (230, 230, 230) if (x % 24) < 12 and (30 <= y < 34 or 146 <= y < 150) else (10, 10, 10)
        frame = (x - 16) // 100
        fx = (x - 16) % 100
        if 0 <= frame < 3 and 6 <= fx < 94:
            return mix((70, 110, 170), (200, 140, 60), (fx + 100 * frame) / 300)
        return (10, 10, 10)
    return base


def default_menu_pixel(x, y):
    # A menu page: blue background, four buttons to a row in three rows, white frames.
    base = mix((20, 40, 110), (60, 110, 190), y / 180)
    for row in range(3):
        for col in range(4):
            left, top = 19 + col * 74, 17 + row * 52
            if left <= x < left + 60 and top <= y < top + 40:
                if x < left + 2 or x >= left + 58 or y < top + 2 or y >= top + 38:
                    return (255, 255, 255)
                if y >= top + 30:
                    return (235, 235, 235) if (x - left) % 6 < 4 and top + 32 <= y < top + 36 else base
                return mix((180, 120, 60), (90, 160, 90), (x - left) / 60)
    return base


# ---- a baseline JPEG of flat 8 x 8 blocks ------------------------------------------

DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]  # the usual luminance DC table
DC_VALUES = list(range(12))
AC_BITS = [1] + [0] * 15  # one code: end of block
AC_VALUES = [0x00]


def huffman_codes(bits, values):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, length):
        for i in reversed(range(length)):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)  # byte stuffing
                self.acc, self.n = 0, 0

    def flush(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)


def segment(marker, payload):
    return struct.pack('>BBH', 0xFF, marker, len(payload) + 2) + payload


def write_flat_jpeg(path, width, height, block_colour):
    """block_colour(bx, by) -> (r, g, b) of the 8 x 8 block; width, height multiples of 8."""
    dc = huffman_codes(DC_BITS, DC_VALUES)
    ac = huffman_codes(AC_BITS, AC_VALUES)
    bw = BitWriter()
    previous = [0, 0, 0]
    for by in range(height // 8):
        for bx in range(width // 8):
            r, g, b = block_colour(bx, by)
            ycc = (0.299 * r + 0.587 * g + 0.114 * b,
                   128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                   128 + 0.5 * r - 0.418688 * g - 0.081312 * b)
            for c in range(3):
                # A flat block of level-shifted value s has DC coefficient 8 s (quantiser 1).
                value = int(round(8 * (min(255.0, max(0.0, ycc[c])) - 128)))
                diff = value - previous[c]
                previous[c] = value
                size = abs(diff).bit_length()
                code, length = dc[size]
                bw.put(code, length)
                if size:
                    bw.put(diff if diff >= 0 else diff + (1 << size) - 1, size)
                code, length = ac[0x00]
                bw.put(code, length)
    bw.flush()
    data = bytearray(b'\xff\xd8')
    data += segment(0xE0, b'JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00')
    data += segment(0xDB, bytes([0]) + bytes([1] * 64))
    data += segment(0xC0, struct.pack('>BHHB', 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0]))
    data += segment(0xC4, bytes([0x00]) + bytes(DC_BITS) + bytes(DC_VALUES) +
                    bytes([0x10]) + bytes(AC_BITS) + bytes(AC_VALUES))
    data += segment(0xDA, bytes([3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0]))
    data += bw.out + b'\xff\xd9'
    with open(path, 'wb') as f:
        f.write(bytes(data))


def background_block(bx, by):
    # A calm blue gradient, lighter towards the top left.
    t = (by / 72) * 0.7 + (bx / 90) * 0.3
    return mix((70, 110, 180), (10, 20, 60), t)


def main():
    pictures, backgrounds = sys.argv[1], sys.argv[2]
    os.makedirs(pictures, exist_ok=True)
    os.makedirs(backgrounds, exist_ok=True)
    write_bmp(os.path.join(pictures, 'Template103.bmp'), 320, 180, no_menu_pixel)
    write_bmp(os.path.join(pictures, 'Template104.bmp'), 320, 180, default_menu_pixel)
    with open(os.path.join(pictures, 'ModelPictures.rc'), 'w') as f:
        f.write('103 BITMAP "Template103.bmp"\n104 BITMAP "Template104.bmp"\n')
    write_flat_jpeg(os.path.join(backgrounds, 'Default.jpg'), 720, 576, background_block)


if __name__ == '__main__':
    main()
