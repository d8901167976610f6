"""Form 108, the disc format: the TV system (1113, NTSC or PAL) and the picture shape
(1111, 16:9 or 4:3) side by side; their tooltips say what each choice means."""

from skinlib import paint, widgets
from skinlib.skinxml import Form

from . import panel_card

SIZE = (444, 72)


def build(skin):
    w, h = SIZE
    f = Form(108, "brush", 0, 0, w, h, caption="Disc format")
    panel_card.title(f, 1412, "Disc format")
    button = widgets.combo_button(skin)
    y = 40
    x = panel_card.LABEL_X
    for label_id, label, combo_id, tip in (
            (1413, "TV system", 1113, "NTSC for the Americas and Japan, PAL for most other countries"),
            (1415, "Picture shape", 1111, "16:9 for widescreen TVs, 4:3 for classic ones")):
        panel_card.label(f, label_id, y, label, x=x)
        x += paint.text_width(label) + 12
        f.combobox(combo_id, x, y, 88, button, tooltip=tip)
        x += 88 + 32
    f.brush(skin.bmp24("tv_system.bmp", panel_card.background(w, h)))
    skin.add(f)
