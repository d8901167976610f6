"""The look the video list (106) and the template list (110) share: a panel with a title
and a hint, the strip of pictures with captions, and its scroll bar under it."""

from skinlib import paint, theme, widgets

SIZE = (976, 176)
# The strip: x, y, w, h. Client height 110 gives pictures 78 high: clip buttons of that
# size (138 x 96 at 16:9, 104 x 96 at 4:3) fit four to a row in the menu view.
LIST = (16, 40, 944, 110)
SCROLL_Y = 156


def background():
    w, h = SIZE
    img = paint.new(w, h, theme.PAGE)
    widgets.card(img, 0, 0, w, h)
    x, y, lw, lh = LIST
    widgets.well(img, x, y, lw, lh, theme.CARD_EDGE)
    return img


def strip_colors(drop_marker=True):
    """The strip's colour set: background, selection frame, caption colours and, for the
    video list, the drop marker of a drag."""
    colors = [("bk", [("Color", theme.FIELD)]), ("border", [("Color", theme.ACCENT)]),
              ("txt", [("Color", theme.TEXT), ("bkColor", theme.FIELD)])]
    if drop_marker:
        colors.append(("hlt", [("Color", theme.ACCENT)]))
    return colors


def add_strip(skin, f, list_id, scroll_id, drop_marker):
    x, y, w, h = LIST
    f.manualctrl(list_id, x, y, w, h, font=theme.FONT_STRIP, colors=strip_colors(drop_marker))
    f.scrollbar(scroll_id, x, SCROLL_Y, w, *widgets.scroll_parts(skin))


def add_title(f, title_id, title, hint_id, hint):
    f.static(title_id, 16, 13, paint.text_width(title, 14, True) + 4, 18, title, font=theme.FONT_TITLE)
    x = 16 + paint.text_width(title, 14, True) + 16
    f.static(hint_id, x, 16, 560, 14, hint, font=theme.FONT_SMALL, color=theme.TEXT_DIM)
