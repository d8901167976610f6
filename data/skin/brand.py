"""The program's mark: a disc in the accent colour with a white play sign. It is the
program icon (16 and 32 pixels, written as an .ico file for the executable's resources),
and it stands beside the window's caption and in the about box."""

from PIL import Image, ImageDraw

from skinlib import bmpio, paint, skinxml, theme


def logo(size):
    """The mark as an RGBA picture of size x size."""
    s = paint.SS
    big = Image.new("RGBA", (size * s, size * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    n = size * s
    # the disc: the accent, lighter towards the top
    grad = Image.new("RGBA", (n, n))
    gd = ImageDraw.Draw(grad)
    for y in range(n):
        t = y / max(1, n - 1)
        c = tuple(int(round(a + (b - a) * t)) for a, b in zip(theme.ACCENT_HOVER, theme.ACCENT_PRESSED))
        gd.line((0, y, n, y), fill=c + (255,))
    disc = Image.new("L", (n, n), 0)
    ImageDraw.Draw(disc).ellipse((0, 0, n - 1, n - 1), fill=255)
    big.paste(grad, (0, 0), disc)
    if size >= 24:  # a fine ring, as on a disc's face
        r = n * 0.36
        d.ellipse((n / 2 - r, n / 2 - r, n / 2 + r, n / 2 + r), outline=(255, 255, 255, 60), width=max(1, s))
    # the play sign, a little right of the middle so that it looks centred
    tri = [(n * 0.40, n * 0.29), (n * 0.73, n * 0.50), (n * 0.40, n * 0.71)]
    d.polygon(tri, fill=(255, 255, 255, 255))
    return big.convert("RGBa").resize((size, size), Image.Resampling.LANCZOS).convert("RGBA")


def write_icon(path):
    skinxml.write_if_changed(path, bmpio.ico_bytes([logo(16), logo(32)]))
