"""Form 111, the page editor: the page preview (control 1023, 640 x 360, drawn by the
form) and its commands: the four buttons that walk from button to button (and from page
to page), arranging the buttons, what a button does and the DVD-menu choice, and the four
dialogs that edit the page."""

from skinlib import paint, theme, widgets
from skinlib.skinxml import Form

SIZE = (976, 376)
SCREEN = (16, 8, 640, 360)
PANE_X = 680          # the left edge of the commands
PAD_W = 36            # the arrow buttons

ARROWS = [(1025, "up", 1, 0, "Select the button above"),
          (1172, "left", 0, 1, "Select the button on the left, or go to the page on the left"),
          (1173, "right", 2, 1, "Select the button on the right, or go to the page on the right"),
          (1024, "down", 1, 2, "Select the button below")]
ACTIONS = [(1189, "Arrange buttons", "arrange", "Place the page's buttons in a tidy grid"),
           (1187, "What it does", "info", "Show what the selected button does, or open the page it leads to"),
           (1188, "DVD menu", "more", "Go to the title menu or to the page above")]
DIALOGS = [(1174, "Background…", "The page's background and button colours"),
           (1175, "Button…", "Caption and thumbnail of the selected button"),
           (1176, "Chapters…", "The chapters of this clip's page"),
           (1190, "Default style…", "The background and colours that pages use by default")]


def build(skin):
    w, h = SIZE
    img = paint.new(w, h, theme.PAGE)
    widgets.card(img, 0, 0, w, h)
    sx, sy, sw, sh = SCREEN
    widgets.well(img, sx, sy, sw, sh, theme.CARD_EDGE)

    f = Form(111, "rect", 0, 0, w, h, caption="Menu page")
    f.manualctrl(1023, sx, sy, sw, sh, colors=[("bk", [("Color", theme.BLACK)])])

    right = w - 16
    f.static(1452, PANE_X, 14, 200, 18, "Page", font=theme.FONT_TITLE)
    f.static(1453, PANE_X, 42, 140, 13, "Move between buttons", font=theme.FONT_SMALL, color=theme.TEXT_DIM)
    pad_x, pad_y = PANE_X, 62
    for nid, icon, col, row, tip in ARROWS:
        bmp = widgets.push(skin, "menu_%s.bmp" % icon, None, theme.CARD, width=PAD_W, height=PAD_W, icon=icon,
                           icon_size=18)
        f.hover(nid, pad_x + col * (PAD_W + 4), pad_y + row * (PAD_W + 4), bmp, tooltip=tip)

    ax = pad_x + 3 * (PAD_W + 4) + 16
    aw = right - ax
    y = pad_y + 2
    for nid, label, icon, tip in ACTIONS:
        bmp = widgets.push(skin, "menu_%s.bmp" % icon, label, theme.CARD, width=aw, icon=icon)
        f.hover(nid, ax, y, bmp, tooltip=tip)
        y += bmp.height + 8

    top = 184
    widgets.divider(img, PANE_X, right, top)
    f.static(1454, PANE_X, top + 10, 200, 13, "Edit the page", font=theme.FONT_SMALL, color=theme.TEXT_DIM)
    cw = (right - PANE_X - 8) // 2
    for i, (nid, label, tip) in enumerate(DIALOGS):
        bmp = widgets.push(skin, "menu_dlg%d.bmp" % nid, label, theme.CARD, width=cw)
        f.hover(nid, PANE_X + (i % 2) * (cw + 8), top + 28 + (i // 2) * (bmp.height + 8), bmp, tooltip=tip)

    hints = ["Drag a button to move it, or its handles to", "resize it; the arrow keys nudge it (with Shift",
             "or Ctrl they resize it). Double-click a button", "to edit its caption and picture."]
    y = sy + sh - 2 - len(hints) * 16
    widgets.divider(img, PANE_X, right, y - 10)
    for i, line in enumerate(hints):
        f.static(1455 + i, PANE_X, y + i * 16, right - PANE_X, 13, line, font=theme.FONT_SMALL, color=theme.TEXT_DIM)

    f.rect_skin(skin.bmp24("menu_screen.bmp", img), cx=PANE_X + 100, cy=h - 20)
    skin.add(f)
