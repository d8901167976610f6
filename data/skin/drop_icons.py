"""Skin bitmaps 3000 and 3001: the signs the video list blends onto the picture of a clip
being dragged, where the drop is allowed and where it is refused. 32-bit with straight
alpha (the list draws them with their own per-pixel alpha)."""

from skinlib import paint, theme

SIZE = 40


def _sign(fill, icon):
    img = paint.ellipse(SIZE, SIZE, fill, (255, 255, 255), 2)
    glyph = paint.icon(icon, SIZE, (255, 255, 255), 3.2)
    img.alpha_composite(glyph)
    return img


def build(skin):
    skin.dibs[3000] = skin.bmp32("drop_allowed.bmp", _sign(theme.ACCENT, "check"))
    skin.dibs[3001] = skin.bmp32("drop_refused.bmp", _sign(theme.REFUSED, "close"))
