"""Form 121, the about box: the mark, the product name with its version (the form adds
the number), what the program does, and the link to the maker's site (1183, a control of
the form)."""

import brand
from skinlib import dialog, paint, theme

W, H = 440, 250


def build(skin):
    d = dialog.Dialog(skin, 121, "About Orvelantrix", W, H, 1486)
    f = d.form
    paint.put(d.img, brand.logo(64), 28, 72)
    x = 116
    f.static(1182, x, 76, W - x - 20, 16, "Zanterel Orvelantrix version", font=theme.FONT_STRONG)
    f.static(1487, x, 100, W - x - 20, theme.TEXT_H, "Makes DVD-Video discs with menus", color=theme.TEXT_DIM)
    f.static(1488, x, 118, W - x - 20, theme.TEXT_H, "from your video files.", color=theme.TEXT_DIM)
    f.manualctrl(1183, x, 148, W - x - 20, 18, font=theme.FONT_LINK)
    d.footer(cancel=False)
    d.finish("dlg_about.bmp")
