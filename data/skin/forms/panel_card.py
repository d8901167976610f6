"""The small panels of the video step (108, 109, 115) share a card face with a title;
labels sit on the left and their values or fields at one column."""

from skinlib import paint, theme, widgets

LABEL_X = 16
VALUE_X = 120


def background(w, h):
    img = paint.new(w, h, theme.PAGE)
    widgets.card(img, 0, 0, w, h)
    return img


def title(f, nid, text):
    f.static(nid, LABEL_X, 12, paint.text_width(text, 14, True) + 4, 18, text, font=theme.FONT_TITLE)


def label(f, nid, y, text, field_h=theme.FIELD_H, x=LABEL_X, w=None):
    """A label beside a field of field_h whose top is y, centred on it."""
    f.static(nid, x, y + (field_h - theme.TEXT_H) // 2, w or paint.text_width(text) + 4, theme.TEXT_H, text,
             color=theme.TEXT_DIM)
