"""What the strips of the main window share: each paints its part of the window's
one-pixel outline, so that together they frame the whole window."""

from skinlib import paint, theme


def side_edges(img):
    w, h = img.size
    paint.vline(img, 0, 0, h - 1, theme.FRAME_EDGE)
    paint.vline(img, w - 1, 0, h - 1, theme.FRAME_EDGE)


def page_background(w, h):
    """A step page: the page colour inside the window's side edges."""
    img = paint.new(w, h, theme.PAGE)
    side_edges(img)
    return img
