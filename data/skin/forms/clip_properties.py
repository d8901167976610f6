"""Form 116, the clip properties dialog: the clip's file, its display aspect, whether it
is interlaced and in which field order, and its length."""

from skinlib import dialog, theme, widgets

W, H = 480, 384


def build(skin):
    d = dialog.Dialog(skin, 116, "Clip properties", W, H, 1470)
    f = d.form
    radio = widgets.toggle(skin, "radio", theme.CARD)
    check = widgets.toggle(skin, "check", theme.CARD)
    x, vx = 20, 120
    dialog.label(d, 1471, x, 62, "File", theme.TEXT_H)
    f.static(1107, vx, 62, W - vx - 20, theme.TEXT_H, "")

    dialog.section(d, 1472, x, 96, "Display aspect")
    for i, (nid, text) in enumerate(((1096, "4:3"), (1097, "16:9"), (1098, "Square pixels"))):
        f.toggle(nid, "radio", x + i * 110, 120, 104, text, radio, group=(i == 0))

    f.toggle(1099, "check", x, 156, 300, "The clip is interlaced", check)
    f.groupbox(1100, x, 182, W - 2 * x, 56, "Field order")
    f.toggle(1101, "radio", x + 16, 208, 150, "Top field first", radio, group=True)
    f.toggle(1102, "radio", x + 186, 208, 170, "Bottom field first", radio)

    dialog.label(d, 1473, x, 254, "Length")
    f.edit(1105, vx, 254, 90)
    f.static(1108, vx + 102, 254 + (theme.FIELD_H - 13) // 2, 200, 13, "hours : minutes : seconds",
             font=theme.FONT_SMALL, color=theme.TEXT_DIM)
    f.static(1474, x, 284, W - 2 * x, 13, "Changes show at once; Cancel puts the clip back as it was.",
             font=theme.FONT_SMALL, color=theme.TEXT_DIM)
    d.footer()
    d.finish("dlg_clip_properties.bmp")
