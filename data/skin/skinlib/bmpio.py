"""Writers of the three file kinds the program reads: 24-bit and 32-bit BMP files (a
14-byte file header and a 40-byte BITMAPINFOHEADER, bottom-up rows, BI_RGB) and icon
files with 32-bit images."""

import struct

from PIL import Image


def _rows(img, mode, bytes_per_pixel):
    """The image's rows bottom-up in BGR(A) order, each padded to four bytes."""
    w, h = img.size
    channels = img.split()
    order = (channels[2], channels[1], channels[0]) + ((channels[3],) if mode == "BGRA" else ())
    swapped = Image.merge("RGBA" if mode == "BGRA" else "RGB", order).transpose(Image.Transpose.FLIP_TOP_BOTTOM)
    raw = swapped.tobytes()
    stride = w * bytes_per_pixel
    pad = (-stride) % 4
    if not pad:
        return raw
    return b"".join(raw[y * stride:(y + 1) * stride] + b"\0" * pad for y in range(h))


def _info_header(w, h, bits, image_size):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, image_size, 2835, 2835, 0, 0)


def bmp24_bytes(img):
    img = img.convert("RGB")
    pixels = _rows(img, "BGR", 3)
    info = _info_header(img.size[0], img.size[1], 24, len(pixels))
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


def bmp32_bytes(img):
    """Straight (not premultiplied) alpha in the fourth byte of every pixel."""
    img = img.convert("RGBA")
    pixels = _rows(img, "BGRA", 4)
    info = _info_header(img.size[0], img.size[1], 32, len(pixels))
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


def ico_bytes(images):
    """An icon file holding each RGBA image as a 32-bit entry with its AND mask."""
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for img in images:
        img = img.convert("RGBA")
        w, h = img.size
        xor = _rows(img, "BGRA", 4)
        mask_stride = ((w + 31) // 32) * 4
        alpha = img.getchannel("A").transpose(Image.Transpose.FLIP_TOP_BOTTOM).tobytes()
        mask = bytearray()
        for y in range(h):
            row = bytearray(mask_stride)
            for x in range(w):
                if alpha[y * w + x] == 0:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += row
        blob = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0) + xor + bytes(mask)
        entries.append(struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs)
