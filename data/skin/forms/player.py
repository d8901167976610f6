"""Form 107, the preview player: the video panel (1157, 480 x 270, black) on a screen
area that shows while nothing plays, the seek slider under it, then play, pause, stop,
the time and the volume."""

from skinlib import paint, theme, widgets
from skinlib.skinxml import Form

SIZE = (520, 376)
SCREEN = (20, 20, 480, 270)
BTN_W, BTN_H = 44, 32


def build(skin):
    w, h = SIZE
    img = paint.new(w, h, theme.PAGE)
    widgets.card(img, 0, 0, w, h)
    x, y, sw, sh = SCREEN
    paint.put(img, paint.rounded(sw + 2, sh + 2, 3, theme.BLACK, theme.CARD_EDGE), x - 1, y - 1)
    paint.put(img, paint.icon("play", 64, (0x2A, 0x2F, 0x38)), x + (sw - 64) // 2, y + (sh - 64) // 2)

    f = Form(107, "rect", 0, 0, w, h, caption="Preview player")
    f.panel(1157, x, y, sw, sh, bk=theme.BLACK)
    channel, fill, thumb = widgets.slider_parts(skin)
    f.slider(1060, x, y + sh + 12, sw, channel, fill, thumb)

    row = y + sh + 12 + widgets.SLIDER_H + 14
    buttons = [(1063, "play", "Play", "primary"), (1064, "pause", "Pause", "secondary"),
               (1062, "stop", "Stop", "secondary")]
    bx = x
    for nid, icon, tip, style in buttons:
        bmp = widgets.push(skin, "player_%s.bmp" % icon, None, theme.CARD, style, width=BTN_W, height=BTN_H,
                           icon=icon, icon_size=16)
        f.hover(nid, bx, row, bmp, tooltip=tip)
        bx += BTN_W + 8
    # The time changes as the clip plays, on a form that clips its children: it paints
    # its own background.
    f.static(1089, bx + 8, row + (BTN_H - 16) // 2, 90, 16, "", font=theme.FONT_STRONG, bk=theme.CARD)

    vol_w = 140
    vx = x + sw - vol_w
    paint.put(img, paint.icon("speaker", 18, theme.TEXT_DIM), vx - 26, row + (BTN_H - 18) // 2)
    f.slider(1061, vx, row + (BTN_H - widgets.SLIDER_H) // 2, vol_w, channel, fill, thumb)

    f.rect_skin(skin.bmp24("player.bmp", img), cx=w // 2, cy=h - 4)
    skin.add(f)
