"""The pictures of the skinned controls, in the skin's one look: push buttons with their
labels baked in (four frames: normal, hover, pressed, disabled), check and radio buttons
(eight frames), the combo box button, scroll bar and slider parts, the progress pattern,
and the panels that form backgrounds are made of.

Each maker takes the skin, a file name and the colour of the surface the control sits on,
registers the bitmap and returns it.
"""

from PIL import Image

from . import paint, theme

# ---- Push buttons ------------------------------------------------------------------

STYLES = {
    # frame: (fill, edge, label colour); edge None draws no outline
    "primary": [(theme.ACCENT, None, theme.ON_ACCENT), (theme.ACCENT_HOVER, None, theme.ON_ACCENT),
                (theme.ACCENT_PRESSED, None, theme.ON_ACCENT), (theme.ACCENT_DIM, None, theme.TEXT_DIM)],
    "secondary": [(theme.RAISED, theme.RAISED_EDGE, theme.TEXT), (theme.RAISED_HOVER, theme.ACCENT, theme.TEXT),
                  (theme.RAISED_PRESSED, theme.ACCENT, theme.TEXT), (theme.CARD, theme.DIVIDER, theme.TEXT_DISABLED)],
    # quiet buttons: no face until the pointer is over them
    # a button that looks like a panel of the page
    "card": [(theme.CARD, theme.CARD_EDGE, theme.TEXT_DIM), (theme.RAISED, theme.ACCENT, theme.TEXT),
             (theme.RAISED_PRESSED, theme.ACCENT, theme.ACCENT), (theme.CARD, theme.CARD_EDGE, theme.TEXT_DISABLED)],
    "ghost": [(None, None, theme.TEXT_DIM), (theme.RAISED_HOVER, None, theme.TEXT),
              (theme.RAISED_PRESSED, None, theme.ACCENT), (None, None, theme.TEXT_DISABLED)],
}


def button_width(label, icon=False, minimum=88):
    w = paint.text_width(label) + 32 + (20 if icon else 0)
    return max(minimum, w)


def push(skin, name, label, bg, style="secondary", width=None, height=theme.BUTTON_H, icon=None,
         radius=theme.RADIUS, icon_size=14):
    """A push button with a label and/or an icon, cut out to its rounded shape."""
    if width is None:
        width = button_width(label, icon is not None) if label else height
    frames = []
    for fill, edge, ink in STYLES[style]:
        img = paint.new(width, height, bg)
        shape = paint.rounded(width, height, radius, fill or bg, edge)
        if fill is not None or edge is not None:
            paint.put(img, shape)
        _label(img, (0, 0, width, height), label, icon, ink, icon_size)
        if fill is not None or edge is not None:
            paint.cut_out(img, shape)
        frames.append(img)
    return skin.bmp24(name, _strip(frames), 4)


def _label(img, box, label, icon, ink, icon_size):
    left, top, right, bottom = box
    if icon and label:
        total = icon_size + 6 + paint.text_width(label)
        x = (left + right - total) // 2
        paint.put(img, paint.icon(icon, icon_size, ink), x, (top + bottom - icon_size) // 2)
        paint.text_centered(img, (x + icon_size + 6, top, x + total, bottom), label, ink)
    elif icon:
        paint.put(img, paint.icon(icon, icon_size, ink), (left + right - icon_size) // 2, (top + bottom - icon_size) // 2)
    elif label:
        paint.text_centered(img, box, label, ink)


def _strip(frames):
    w, h = frames[0].size
    strip = Image.new("RGB", (w * len(frames), h))
    for i, f in enumerate(frames):
        strip.paste(f, (i * w, 0))
    return strip


def step_tab(skin, name, number, label, bg, width=150, height=40):
    """A step button of the title strip: its disabled frame is the current step, drawn as
    the selected tab (accent number and underline, bright label)."""
    frames = []
    looks = [  # face, number disc, number ink, label ink, underline
        (None, theme.RAISED_EDGE, theme.TEXT, theme.TEXT_DIM, None),
        (theme.RAISED, theme.RAISED_EDGE, theme.TEXT, theme.TEXT, None),
        (theme.RAISED_PRESSED, theme.ACCENT_PRESSED, theme.ON_ACCENT, theme.TEXT, None),
        (None, theme.ACCENT, theme.ON_ACCENT, theme.TEXT, theme.ACCENT),
    ]
    for face, disc, disc_ink, ink, underline in looks:
        img = paint.new(width, height, bg)
        shape = paint.rounded(width, height - 4, theme.RADIUS, face or bg)
        if face is not None:
            paint.put(img, shape, 0, 2)
        total = 20 + 8 + paint.text_width(label, 12, True)
        x = (width - total) // 2
        y = (height - 20) // 2
        paint.put(img, paint.ellipse(20, 20, disc), x, y)
        paint.text_centered(img, (x, y, x + 20, y + 20), str(number), disc_ink, 11, True)
        paint.text_centered(img, (x + 28, 0, x + total, height), label, ink, 12, True)
        if underline is not None:
            paint.put(img, paint.rounded(width - 24, 3, 1, underline), 12, height - 3)
        frames.append(img)
    return skin.bmp24(name, _strip(frames), 4)


# ---- Check and radio buttons --------------------------------------------------------

def toggle(skin, kind, bg, size=theme.TOGGLE):
    """Eight frames: unchecked normal, hover, pressed, disabled, then the same checked."""
    looks = [
        (theme.FIELD, theme.FIELD_EDGE, None), (theme.FIELD, theme.ACCENT, None),
        (theme.RAISED_PRESSED, theme.ACCENT, None), (theme.FIELD_DISABLED, theme.DIVIDER, None),
        (theme.ACCENT, theme.ACCENT, theme.ON_ACCENT), (theme.ACCENT_HOVER, theme.ACCENT_HOVER, theme.ON_ACCENT),
        (theme.ACCENT_PRESSED, theme.ACCENT_PRESSED, theme.ON_ACCENT), (theme.ACCENT_DIM, theme.ACCENT_DIM, theme.TEXT_DIM),
    ]
    box = size - 2
    frames = []
    for fill, edge, mark in looks:
        img = paint.new(size, size, bg)
        if kind == "check":
            paint.put(img, paint.rounded(box, box, 3, fill, edge), 1, 1)
            if mark:
                paint.put(img, paint.icon("check", box, mark, 1.8), 1, 1)
        else:
            if mark:  # a ring in the accent with a dot
                paint.put(img, paint.ellipse(box, box, theme.FIELD, fill, 2), 1, 1)
                paint.put(img, paint.ellipse(6, 6, fill), (size - 6) // 2, (size - 6) // 2)
            else:
                paint.put(img, paint.ellipse(box, box, fill, edge), 1, 1)
        frames.append(img)
    return skin.bmp24("%s_%s.bmp" % (kind, _surface(bg)), _strip(frames), 8)


def _surface(bg):
    return {theme.CARD: "card", theme.PAGE: "page", theme.NAV: "nav"}.get(tuple(bg), theme.hexc(bg)[1:])


# ---- Combo box ----------------------------------------------------------------------

def combo_button(skin, width=20, height=theme.FIELD_H - 2):
    """The drop-down button inside the box's right end: normal, open or hovered, (unused),
    disabled."""
    looks = [(theme.FIELD, theme.TEXT_DIM), (theme.FIELD, theme.ACCENT), (theme.FIELD, theme.ACCENT),
             (theme.FIELD_DISABLED, theme.TEXT_DISABLED)]
    frames = []
    for fill, ink in looks:
        img = paint.new(width, height, fill)
        paint.vline(img, 0, 3, height - 4, theme.DIVIDER)
        paint.put(img, paint.icon("chevron", 14, ink, 1.6), (width - 14) // 2 + 1, (height - 14) // 2)
        frames.append(img)
    return skin.bmp24("combo_button.bmp", _strip(frames), 4)


# ---- Scroll bar ---------------------------------------------------------------------

SCROLL_H = 14


def scroll_parts(skin, bg=theme.CARD):
    """Channel (with its separator column), left and right arrows, thumb."""
    h = SCROLL_H
    channel = paint.new(40, h, bg)
    paint.put(channel, paint.rounded(40, h, h // 2, theme.FIELD))
    arrows = []
    for side in ("left", "right"):
        frames = []
        for ink in (theme.TEXT_DIM, theme.TEXT, theme.ACCENT, theme.TEXT_DISABLED):
            img = paint.new(h, h, bg)
            cap = paint.rounded(2 * h, h, h // 2, theme.FIELD)
            paint.put(img, cap, 0 if side == "left" else -h)
            paint.put(img, paint.icon(side, h, ink, 1.5), 1 if side == "left" else -1, 0)
            frames.append(img)
        arrows.append(skin.bmp24("scroll_%s.bmp" % side, _strip(frames), 4))
    thumb = paint.new(20, h, theme.FIELD)
    paint.put(thumb, paint.rounded(20, h - 4, (h - 4) // 2, theme.RAISED_EDGE), 0, 2)
    return (skin.bmp24("scroll_channel.bmp", channel), 20, arrows[0], arrows[1],
            skin.bmp24("scroll_thumb.bmp", thumb))


# ---- Slider -------------------------------------------------------------------------

SLIDER_H = 16


def slider_parts(skin, bg=theme.CARD):
    """Channel and fill as (bitmap, separator), and the four-frame round thumb."""
    h, w = SLIDER_H, 32
    track_top, track_h = (h - 4) // 2, 4
    channel = paint.new(w, h, bg)
    paint.put(channel, paint.rounded(w - 12, track_h, 2, theme.FIELD_EDGE), 6, track_top)
    fill = paint.new(w, h, bg)
    paint.put(fill, paint.rounded(w, track_h, 2, theme.ACCENT), 6, track_top)
    paint.fill_rect(fill, (16, track_top, w - 1, track_top + track_h - 1), theme.ACCENT)
    frames = []
    for face, edge in ((theme.TEXT, theme.TEXT), (theme.ON_ACCENT, theme.ACCENT), (theme.ACCENT, theme.ACCENT_PRESSED),
                       (theme.TEXT_DISABLED, theme.TEXT_DISABLED)):
        dot = paint.ellipse(h, h, face, edge, 2)
        img = paint.new(h, h, bg)
        paint.put(img, dot)
        paint.cut_out(img, dot)
        frames.append(img)
    return ((skin.bmp24("slider_channel.bmp", channel), w // 2), (skin.bmp24("slider_fill.bmp", fill), w // 2),
            skin.bmp24("slider_thumb.bmp", _strip(frames), 4))


# ---- Progress bar -------------------------------------------------------------------

def progress_tile(skin, height):
    """The pattern of the filled part: the accent, lighter at the top."""
    tile = Image.new("RGB", (8, height))
    for y in range(height):
        t = y / max(1, height - 1)
        c = tuple(int(round(a + (b - a) * t)) for a, b in zip(theme.ACCENT_HOVER, theme.ACCENT_PRESSED))
        for x in range(8):
            tile.putpixel((x, y), c)
    return skin.bmp24("progress_%d.bmp" % height, tile)


# ---- Backgrounds --------------------------------------------------------------------

def card(img, x, y, w, h, fill=theme.CARD, edge=theme.CARD_EDGE, radius=8):
    """A panel on a page: a rounded face with a fine outline."""
    paint.put(img, paint.rounded(w, h, radius, fill, edge), x, y)


def well(img, x, y, w, h, edge=theme.FIELD_EDGE):
    """The one-pixel frame just outside a control of w x h at (x, y)."""
    paint.frame_rect(img, (x - 1, y - 1, x + w, y + h), edge)


def divider(img, x0, x1, y, color=theme.DIVIDER):
    paint.hline(img, x0, x1, y, color)


def dialog_background(w, h, radius=theme.DIALOG_RADIUS):
    """A dialog's face: rounded, outlined, with the corners outside it in the mask colour.
    Returns the image; the title divider is drawn by the dialog."""
    shape = paint.rounded(w, h, radius, theme.CARD, theme.RAISED_EDGE)
    img = paint.new(w, h, theme.PAGE)
    paint.put(img, shape)
    paint.cut_out(img, shape)
    return img


def tab(skin, name, label, bg, width, height=32):
    """A page switch of a dialog: its disabled frame is the page shown (accent underline,
    bright label), like the step buttons of the title strip."""
    looks = [(None, theme.TEXT_DIM, None), (theme.RAISED, theme.TEXT, None),
             (theme.RAISED_PRESSED, theme.TEXT, None), (None, theme.TEXT, theme.ACCENT)]
    frames = []
    for face, ink, underline in looks:
        img = paint.new(width, height, bg)
        if face is not None:
            paint.put(img, paint.rounded(width, height - 4, theme.RADIUS, face), 0, 0)
        paint.text_centered(img, (0, 0, width, height - 4), label, ink, 12, True)
        if underline is not None:
            paint.put(img, paint.rounded(width - 16, 3, 1, underline), 8, height - 3)
        frames.append(img)
    return skin.bmp24(name, _strip(frames), 4)
