"""Form 101, the title strip: the program's mark and caption on the left, the three step
buttons (their disabled frame is the current step) in the middle, help, more (the log and
about menu), minimise and close on the right."""

import brand
from skinlib import paint, theme, widgets
from skinlib.skinxml import Form


SIZE = (1000, 60)
RADIUS = theme.DIALOG_RADIUS

STEPS = [(1003, 1, "Videos"), (1004, 2, "Menus"), (1005, 3, "Burn")]
TAB_W, TAB_H, TAB_GAP = 140, 40, 4
TABS_X = 396

# right to left: close, minimise, more, help
WINDOW_BUTTONS = [(1006, "close", "Close"), (1177, "minimise", "Minimise"),
                  (1179, "more", "Log file, log folder and about"), (1258, "help", "Help")]
WB = 32


def build(skin):
    w, h = SIZE
    img = paint.new(w, h, theme.NAV)
    shape = paint.rounded(w, h + 2 * RADIUS, RADIUS, theme.NAV, theme.FRAME_EDGE)
    paint.put(img, shape)
    paint.cut_out(img, shape)
    widgets.divider(img, 1, w - 2, h - 1, theme.DIVIDER)
    paint.put(img, brand.logo(24), 16, (h - 24) // 2)

    f = Form(101, "linerX", 0, 0, w, h, caption="Title strip")
    f.static(1053, 50, (h - theme.TEXT_H) // 2, TABS_X - 50 - 16, 16, "Zanterel Orvelantrix", font=theme.FONT_STRONG)

    for i, (nid, number, label) in enumerate(STEPS):
        tab = widgets.step_tab(skin, "nav_step%d.bmp" % number, number, label, theme.NAV, TAB_W, TAB_H)
        f.hover(nid, TABS_X + i * (TAB_W + TAB_GAP), (h - TAB_H) // 2, tab, tooltip="Step %d: %s" % (number, label))

    x = w - 12
    for nid, icon, tip in WINDOW_BUTTONS:
        x -= WB
        bmp = widgets.push(skin, "nav_%s.bmp" % icon, None, theme.NAV, "ghost", width=WB, height=WB, icon=icon,
                           icon_size=18)
        f.hover(nid, x, (h - WB) // 2, bmp, tooltip=tip)
        x -= 4

    f.liner(skin.bmp24("navigator.bmp", img), tcolor=theme.MASK)
    skin.add(f)
