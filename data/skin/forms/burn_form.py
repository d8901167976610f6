"""Form 104, the burn step: what to make (the folder, the disc or both) and where the
folder goes; the burner, its speed, the disc label and what happens when done; what the
disc in the burner holds; and the build's progress with start, pause (or resume) and
cancel."""

from skinlib import paint, theme, widgets
from skinlib.skinxml import Form

from . import frame_parts

SIZE = (1000, 588)
G = theme.GAP
MAKE = (G, G, 476, 220)                 # the panels: x, y, w, h
BURNER = (G + 476 + G, G, 488, 220)
DISC = (G, G + 220 + G, 976, 84)
PROGRESS = (G, DISC[1] + 84 + G, 976, SIZE[1] - (DISC[1] + 84 + G) - G)


def build(skin):
    w, h = SIZE
    img = frame_parts.page_background(w, h)
    for x, y, cw, ch in (MAKE, BURNER, DISC, PROGRESS):
        widgets.card(img, x, y, cw, ch)
    f = Form(104, "linerX", 0, 0, w, h, caption="Burn step")
    check = widgets.toggle(skin, "check", theme.CARD)
    combo = widgets.combo_button(skin)

    def title(panel, nid, text):
        f.static(nid, panel[0] + 16, panel[1] + 12, 300, 18, text, font=theme.FONT_TITLE)

    # What to make.
    x, y = MAKE[0] + 16, MAKE[1]
    title(MAKE, 1430, "What to make")
    f.toggle(1116, "check", x, y + 48, 300, "Build the DVD-Video folder", check)
    f.toggle(1125, "check", x, y + 74, 300, "Burn it to a disc", check)
    f.static(1431, x, y + 110, 300, theme.TEXT_H, "Output folder", color=theme.TEXT_DIM)
    f.edit(1118, x, y + 130, MAKE[2] - 32)
    browse = widgets.push(skin, "burn_browse.bmp", "Browse…", theme.CARD, icon="folder")
    opener = widgets.push(skin, "burn_open.bmp", "Open folder", theme.CARD)
    f.hover(1119, x, y + 166, browse, tooltip="Choose the output folder")
    f.hover(1120, x + browse.frame_w + 8, y + 166, opener, tooltip="Show the output folder's files")

    # The burner and what happens when the disc is done.
    x, y = BURNER[0] + 16, BURNER[1]
    vx = BURNER[0] + 140
    title(BURNER, 1432, "Burner")
    rows = [(1126, "Burner", 48), (1148, "Write speed", 80), (1150, "Disc label", 112)]
    for nid, label, dy in rows:
        f.static(nid, x, y + dy + (theme.FIELD_H - theme.TEXT_H) // 2, vx - x - 8, theme.TEXT_H, label,
                 color=theme.TEXT_DIM)
    f.combobox(1127, vx, y + 48, BURNER[0] + BURNER[2] - 16 - vx, combo, tooltip="The burner to use")
    f.combobox(1149, vx, y + 80, 120, combo, tooltip="How fast the disc is written")
    f.edit(1151, vx, y + 112, 180)
    f.static(1433, vx + 192, y + 112 + (theme.FIELD_H - 13) // 2, 150, 13, "up to 15 characters",
             font=theme.FONT_SMALL, color=theme.TEXT_DIM)
    f.toggle(1228, "check", x, y + 150, 400, "Eject the disc when done", check)
    f.toggle(1253, "check", x, y + 176, 400, "Turn the computer off when done", check)

    # What the disc in the burner holds.
    x, y = DISC[0] + 16, DISC[1]
    title(DISC, 1434, "Disc in the burner")
    vy = y + 50
    cx = x
    for label_id, label, value_id, value, vw in ((1435, "Type", 1154, "-", 170), (1436, "Label", 1223, "-", 170),
                                                 (1437, "Capacity", 1225, "-", 90), (1438, "Used", 1227, "-", 90)):
        lw = paint.text_width(label) + 10
        f.static(label_id, cx, vy, lw, theme.TEXT_H, label, color=theme.TEXT_DIM)
        f.static(value_id, cx + lw, vy, vw, theme.TEXT_H, value, font=theme.FONT_STRONG)
        cx += lw + vw + 20
    refresh = widgets.push(skin, "burn_refresh.bmp", "Refresh", theme.CARD, icon="refresh")
    f.hover(1155, DISC[0] + DISC[2] - 16 - refresh.frame_w, y + (DISC[3] - refresh.height) // 2, refresh,
            tooltip="Read the disc again")

    # The build.
    x, y = PROGRESS[0] + 20, PROGRESS[1]
    bw = PROGRESS[2] - 40
    title(PROGRESS, 1439, "Progress")
    f.static(1128, x, y + 46, bw, theme.TEXT_H, "")
    tile = widgets.progress_tile(skin, 22)
    widgets.well(img, x, y + 68, bw, 22)
    f.progress(1122, x, y + 68, bw, 22, tile)
    f.static(1440, x, y + 110, bw, theme.TEXT_H, "Whole build", color=theme.TEXT_DIM)
    widgets.well(img, x, y + 132, bw, 22)
    f.progress(1124, x, y + 132, bw, 22, tile)

    start = widgets.push(skin, "burn_start.bmp", "Start", theme.CARD, "primary", width=140, height=36, icon="record")
    pause = widgets.push(skin, "burn_pause.bmp", "Pause", theme.CARD, width=110, height=36, icon="pause")
    resume = widgets.push(skin, "burn_resume.bmp", "Resume", theme.CARD, width=110, height=36, icon="play")
    cancel = widgets.push(skin, "burn_cancel.bmp", "Cancel", theme.CARD, width=110, height=36, icon="stop")
    by = y + PROGRESS[3] - 16 - 36
    bx = PROGRESS[0] + PROGRESS[2] - 20
    bx -= start.frame_w
    f.hover(1091, bx, by, start, tooltip="Start making the DVD")
    bx -= 8 + cancel.frame_w
    f.hover(1130, bx, by, cancel, tooltip="Stop the build")
    bx -= 8 + pause.frame_w
    f.hover(1129, bx, by, pause, tooltip="Pause the running step")
    f.hover(1254, bx, by, resume, tooltip="Go on with the paused step", visible=False)

    f.liner(skin.bmp24("burn.bmp", img))
    skin.add(f)
