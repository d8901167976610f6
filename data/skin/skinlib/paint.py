"""Drawing on PIL images: anti-aliased shapes (drawn four times larger and reduced),
text in the skin's faces, small line icons, and the cut-out of masked pictures."""

import math
from functools import lru_cache

from PIL import Image, ImageDraw, ImageFont

from . import theme

SS = 4  # supersampling factor of every shape


def new(w, h, color):
    return Image.new("RGB", (w, h), tuple(color))


def _reduce(big, w, h):
    """An RGBA layer drawn at SS times the size, reduced with its alpha weighted."""
    return big.convert("RGBa").resize((w, h), Image.Resampling.LANCZOS).convert("RGBA")


def layer(w, h, draw):
    """An RGBA layer of w x h; draw(d, s) paints it on an ImageDraw at scale s."""
    big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    draw(ImageDraw.Draw(big), SS)
    return _reduce(big, w, h)


def rounded(w, h, radius, fill, edge=None, edge_width=1):
    """A rounded rectangle filling w x h, with an optional inner outline."""
    def paint(d, s):
        if edge is not None:
            d.rounded_rectangle((0, 0, w * s - 1, h * s - 1), radius * s, fill=tuple(edge) + (255,))
            inset = edge_width * s
            d.rounded_rectangle((inset, inset, w * s - 1 - inset, h * s - 1 - inset),
                                max(0, (radius - edge_width)) * s, fill=tuple(fill) + (255,))
        else:
            d.rounded_rectangle((0, 0, w * s - 1, h * s - 1), radius * s, fill=tuple(fill) + (255,))
    return layer(w, h, paint)


def ellipse(w, h, fill, edge=None, edge_width=1):
    def paint(d, s):
        if edge is not None:
            d.ellipse((0, 0, w * s - 1, h * s - 1), fill=tuple(edge) + (255,))
            inset = edge_width * s
            d.ellipse((inset, inset, w * s - 1 - inset, h * s - 1 - inset), fill=tuple(fill) + (255,))
        else:
            d.ellipse((0, 0, w * s - 1, h * s - 1), fill=tuple(fill) + (255,))
    return layer(w, h, paint)


def put(base, rgba, x=0, y=0):
    """Blends an RGBA layer onto an RGB image at (x, y)."""
    base.paste(rgba, (int(x), int(y)), rgba)
    return base


def cut_out(img, shape, x=0, y=0, threshold=128):
    """Paints the mask colour wherever the shape (an RGBA layer placed at x, y) covers
    less than half a pixel: those pixels are outside the window or button."""
    alpha = shape.getchannel("A")
    px = img.load()
    a = alpha.load()
    w, h = img.size
    for j in range(max(0, -y), min(shape.size[1], h - y)):
        for i in range(max(0, -x), min(shape.size[0], w - x)):
            if a[i, j] < threshold:
                px[x + i, y + j] = theme.MASK
    return img


def fill_rect(img, box, color):
    ImageDraw.Draw(img).rectangle(box, fill=tuple(color))
    return img


def hline(img, x0, x1, y, color):
    ImageDraw.Draw(img).line((x0, y, x1, y), fill=tuple(color))


def vline(img, x, y0, y1, color):
    ImageDraw.Draw(img).line((x, y0, x, y1), fill=tuple(color))


def frame_rect(img, box, color):
    """A one-pixel outline; box is (left, top, right, bottom), right and bottom included."""
    ImageDraw.Draw(img).rectangle(box, outline=tuple(color))


# ---- Text --------------------------------------------------------------------------

@lru_cache(maxsize=None)
def font(px, bold=False):
    return ImageFont.truetype(theme.FONT_BOLD if bold else theme.FONT_REGULAR, px)


def text_width(s, px=12, bold=False):
    return int(math.ceil(font(px, bold).getlength(s)))


def text(img, x, y, s, color, px=12, bold=False, anchor="la"):
    ImageDraw.Draw(img).text((x, y), s, font=font(px, bold), fill=tuple(color), anchor=anchor)


def text_centered(img, box, s, color, px=12, bold=False):
    """Centred in box (left, top, right, bottom): across by its advance, down by the
    middle of its capitals, so labels with and without descenders sit alike."""
    left, top, right, bottom = box
    f = font(px, bold)
    w = f.getlength(s)
    cap_top, cap_bottom = f.getbbox("H", anchor="ls")[1], 0
    cx = (left + right) / 2.0 - w / 2.0
    baseline = (top + bottom) / 2.0 + (cap_bottom - cap_top) / 2.0
    ImageDraw.Draw(img).text((round(cx), round(baseline)), s, font=f, fill=tuple(color), anchor="ls")


# ---- Icons -------------------------------------------------------------------------
# Each icon is drawn in a square of `size` pixels as an RGBA layer; coordinates below are
# fractions of that square.

def _poly(d, s, size, points, color):
    d.polygon([(x * size * s, y * size * s) for x, y in points], fill=color)


def _line(d, s, size, points, color, width):
    pts = [(x * size * s, y * size * s) for x, y in points]
    d.line(pts, fill=color, width=int(width * s), joint="curve")
    r = width * s / 2.0
    for px, py in (pts[0], pts[-1]):
        d.ellipse((px - r, py - r, px + r, py + r), fill=color)


def _rect(d, s, size, box, color):
    x0, y0, x1, y1 = box
    d.rectangle((x0 * size * s, y0 * size * s, x1 * size * s, y1 * size * s), fill=color)


def _ring(d, s, size, box, color, width):
    x0, y0, x1, y1 = box
    d.ellipse((x0 * size * s, y0 * size * s, x1 * size * s, y1 * size * s), outline=color, width=int(width * s))


def icon(name, size, color, stroke=None):
    """A line icon; stroke is the line width in pixels (about a tenth of the size)."""
    c = tuple(color) + (255,)
    w = stroke if stroke is not None else max(1.4, size / 10.0)

    def paint(d, s):
        L = lambda pts, width=w: _line(d, s, size, pts, c, width)
        P = lambda pts: _poly(d, s, size, pts, c)
        R = lambda box: _rect(d, s, size, box, c)
        if name == "close":
            L([(0.28, 0.28), (0.72, 0.72)]); L([(0.72, 0.28), (0.28, 0.72)])
        elif name == "minimise":
            L([(0.28, 0.62), (0.72, 0.62)])
        elif name == "help":
            _ring(d, s, size, (0.14, 0.14, 0.86, 0.86), c, w)
            L([(0.39, 0.40), (0.42, 0.33), (0.50, 0.29), (0.58, 0.31), (0.62, 0.39), (0.58, 0.46),
               (0.51, 0.51), (0.50, 0.58)])
            R((0.46, 0.66, 0.54, 0.74))
        elif name == "more":
            for y in (0.32, 0.50, 0.68):
                L([(0.28, y), (0.72, y)])
        elif name == "play":
            P([(0.32, 0.22), (0.80, 0.50), (0.32, 0.78)])
        elif name == "pause":
            R((0.28, 0.24, 0.42, 0.76)); R((0.58, 0.24, 0.72, 0.76))
        elif name == "stop":
            R((0.28, 0.28, 0.72, 0.72))
        elif name == "plus":
            L([(0.25, 0.50), (0.75, 0.50)]); L([(0.50, 0.25), (0.50, 0.75)])
        elif name == "minus":
            L([(0.25, 0.50), (0.75, 0.50)])
        elif name in ("up", "down", "left", "right"):
            pts = [(0.26, 0.62), (0.50, 0.38), (0.74, 0.62)]
            rot = {"up": 0, "right": 90, "down": 180, "left": 270}[name]
            L([_turn(p, rot) for p in pts])
        elif name == "chevron":
            L([(0.30, 0.42), (0.50, 0.60), (0.70, 0.42)])
        elif name == "info":
            _ring(d, s, size, (0.14, 0.14, 0.86, 0.86), c, w)
            R((0.46, 0.44, 0.54, 0.72)); R((0.46, 0.28, 0.54, 0.36))
        elif name == "folder":
            L([(0.16, 0.30), (0.40, 0.30), (0.48, 0.38), (0.84, 0.38), (0.84, 0.74), (0.16, 0.74), (0.16, 0.30)])
        elif name == "file":
            L([(0.26, 0.16), (0.58, 0.16), (0.74, 0.32), (0.74, 0.84), (0.26, 0.84), (0.26, 0.16)])
            L([(0.58, 0.16), (0.58, 0.32), (0.74, 0.32)])
        elif name == "save":
            L([(0.20, 0.20), (0.68, 0.20), (0.80, 0.32), (0.80, 0.80), (0.20, 0.80), (0.20, 0.20)])
            L([(0.34, 0.20), (0.34, 0.38), (0.62, 0.38), (0.62, 0.20)])
            L([(0.34, 0.80), (0.34, 0.58), (0.66, 0.58), (0.66, 0.80)])
        elif name == "refresh":
            d.arc((0.22 * size * s, 0.22 * size * s, 0.78 * size * s, 0.78 * size * s), 20, 300, fill=c, width=int(w * s))
            P([(0.66, 0.14), (0.84, 0.36), (0.58, 0.40)])
        elif name == "arrange":
            for x0, y0 in ((0.18, 0.20), (0.56, 0.20), (0.18, 0.56), (0.56, 0.56)):
                R((x0, y0, x0 + 0.26, y0 + 0.24))
        elif name == "image":
            L([(0.16, 0.22), (0.84, 0.22), (0.84, 0.78), (0.16, 0.78), (0.16, 0.22)])
            L([(0.22, 0.70), (0.42, 0.48), (0.56, 0.62), (0.66, 0.54), (0.80, 0.70)])
            _ring(d, s, size, (0.58, 0.30, 0.70, 0.42), c, w * 0.8)
        elif name == "disc":
            _ring(d, s, size, (0.12, 0.12, 0.88, 0.88), c, w)
            _ring(d, s, size, (0.40, 0.40, 0.60, 0.60), c, w)
        elif name == "speaker":
            P([(0.14, 0.40), (0.30, 0.40), (0.50, 0.22), (0.50, 0.78), (0.30, 0.60), (0.14, 0.60)])
            d.arc((0.40 * size * s, 0.30 * size * s, 0.72 * size * s, 0.70 * size * s), -50, 50, fill=c, width=int(w * s))
            d.arc((0.40 * size * s, 0.16 * size * s, 0.88 * size * s, 0.84 * size * s), -50, 50, fill=c, width=int(w * s))
        elif name == "record":
            d.ellipse((0.26 * size * s, 0.26 * size * s, 0.74 * size * s, 0.74 * size * s), fill=c)
        elif name == "check":
            L([(0.24, 0.52), (0.42, 0.70), (0.76, 0.32)])
        else:
            raise ValueError("no icon named " + name)
    return layer(size, size, paint)


def _turn(p, degrees):
    """Rotates a point of the unit square about its centre."""
    x, y = p[0] - 0.5, p[1] - 0.5
    a = math.radians(degrees)
    return (0.5 + x * math.cos(a) - y * math.sin(a), 0.5 + x * math.sin(a) + y * math.cos(a))
