"""Form 103, the menu step: the strip of menu templates across the top and the page
editor under it."""

from skinlib import theme
from skinlib.skinxml import Form

from . import frame_parts, menu_screen, template_list

SIZE = (1000, 588)


def build(skin):
    w, h = SIZE
    g = theme.GAP
    f = Form(103, "linerX", 0, 0, w, h, caption="Menu step")
    f.ref(110, g, g, *template_list.SIZE)
    top = g + template_list.SIZE[1] + g
    f.ref(111, g, top, *menu_screen.SIZE)
    assert top + menu_screen.SIZE[1] + g == h
    f.liner(skin.bmp24("menu_page.bmp", frame_parts.page_background(w, h)))
    skin.add(f)
