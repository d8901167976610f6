"""Form 110, the strip of menu templates (control 1022, drawn by the form) and its
scroll bar."""

from skinlib.skinxml import Form

from . import strip_card

SIZE = strip_card.SIZE


def build(skin):
    w, h = SIZE
    f = Form(110, "linerX", 0, 0, w, h, caption="Menu templates")
    strip_card.add_title(f, 1450, "Menu templates", 1451,
                         "Pick the look of the disc's menus. \"No menu\" plays the videos one after another.")
    strip_card.add_strip(skin, f, 1022, 1029, drop_marker=False)
    f.liner(skin.bmp24("template_list.bmp", strip_card.background()))
    skin.add(f)
