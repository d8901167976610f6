"""Form 115, the project buttons: new, open and save."""

from skinlib import theme, widgets
from skinlib.skinxml import Form

from . import panel_card

SIZE = (384, 64)
BUTTONS = [(1159, "new", "New", "file", "Start a new, empty project"),
           (1092, "open", "Open…", "folder", "Open a project file"),
           (1093, "save", "Save…", "save", "Save the project to a file")]


def build(skin):
    w, h = SIZE
    f = Form(115, "brush", 0, 0, w, h, caption="Project")
    bw = (w - 32 - 2 * 8) // 3
    x = 16
    for nid, name, label, icon, tip in BUTTONS:
        bmp = widgets.push(skin, "project_%s.bmp" % name, label, theme.CARD, width=bw, icon=icon)
        f.hover(nid, x, (h - bmp.height) // 2, bmp, tooltip=tip)
        x += bw + 8
    f.brush(skin.bmp24("project_toolbar.bmp", panel_card.background(w, h)))
    skin.add(f)
