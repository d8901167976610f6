"""Form 105, the disc-usage strip at the bottom of the main window: how much of a disc
the project fills. The bar's full range stands for 10 GB; marks under it show the two
disc sizes, 4.7 GB (one layer) and 8.5 GB (two layers)."""

from skinlib import paint, theme, widgets
from skinlib.skinxml import Form

SIZE = (1000, 40)
RADIUS = theme.DIALOG_RADIUS
BAR = (104, 12, 640, 16)  # x, y, w, h
FULL_GB = 10.0


def build(skin):
    w, h = SIZE
    img = paint.new(w, h, theme.NAV)
    shape = paint.rounded(w, h + 2 * RADIUS, RADIUS, theme.NAV, theme.FRAME_EDGE)
    paint.put(img, shape, 0, -2 * RADIUS)
    paint.cut_out(img, shape, 0, -2 * RADIUS)
    x, y, bw, bh = BAR
    widgets.well(img, x, y, bw, bh)
    for gb in (4.7, 8.5):
        mx = x + int(round(bw * gb / FULL_GB))
        paint.vline(img, mx, y - 5, y - 2, theme.TEXT_DIM)
        paint.vline(img, mx, y + bh + 1, y + bh + 4, theme.TEXT_DIM)

    f = Form(105, "linerX", 0, 0, w, h, caption="Disc usage")
    # The strip clips its children: its labels paint their own background.
    f.static(1400, 16, y + 1, x - 24, 14, "Disc usage", font=theme.FONT_SMALL, color=theme.TEXT_DIM, bk=theme.NAV)
    f.progress(1007, x, y, bw, bh, widgets.progress_tile(skin, bh), font=theme.FONT_SMALL)
    f.static(1401, x + bw + 16, y + 1, w - (x + bw + 16) - 16, 14, "Marks: 4.7 GB and 8.5 GB discs",
             font=theme.FONT_SMALL, color=theme.TEXT_DIM, bk=theme.NAV)
    f.liner(skin.bmp24("disc_usage.bmp", img), tcolor=theme.MASK)
    skin.add(f)
