"""Form 119, the frame picker of the chapter list and of the button options: the frame's
picture (control 1071, drawn by the form) and the scroll bar that walks the clip's
frames (1072)."""

from skinlib import paint, theme, widgets
from skinlib.skinxml import Form

PREVIEW = (0, 0, 320, 180)
SIZE = (320, 180 + 8 + widgets.SCROLL_H)


def build(skin):
    w, h = SIZE
    img = paint.new(w, h, theme.CARD)
    x, y, pw, ph = PREVIEW
    paint.fill_rect(img, (x, y, x + pw - 1, y + ph - 1), theme.BLACK)
    f = Form(119, "brush", 0, 0, w, h, caption="Frame picker")
    f.manualctrl(1071, x, y, pw, ph)
    f.scrollbar(1072, 0, ph + 8, w, *widgets.scroll_parts(skin))
    f.brush(skin.bmp24("frame_picker.bmp", img))
    skin.add(f)
