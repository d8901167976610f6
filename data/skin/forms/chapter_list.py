"""Form 120, the chapter list of a clip's page: the chapters with their times and
captions, adding and deleting them, the frame picker (119) that sets where the current
chapter starts, and its caption."""

from skinlib import dialog, theme, widgets

from . import frame_picker

W, H = 720, 470
LIST = (20, 62, 320, 292)


def build(skin):
    d = dialog.Dialog(skin, 120, "Chapters", W, H, 1480)
    f = d.form
    check = widgets.toggle(skin, "check", theme.CARD)
    x, y, lw, lh = LIST
    f.listview(1136, x, y, lw, lh, "report")
    add = widgets.push(skin, "chapter_add.bmp", "Add chapter", theme.CARD, icon="plus")
    delete = widgets.push(skin, "chapter_delete.bmp", "Delete", theme.CARD, icon="minus")
    f.hover(1141, x, y + lh + 12, add, tooltip="Add a chapter after the last one (at most 12)")
    f.hover(1142, x + add.frame_w + 8, y + lh + 12, delete, tooltip="Delete the selected chapter")

    rx = x + lw + 24
    f.ref(119, rx, y, *frame_picker.SIZE)
    ry = y + frame_picker.SIZE[1] + 16
    dialog.label(d, 1481, rx, ry, "Starts at", theme.TEXT_H, w=76)
    f.static(1138, rx + 80, ry, 120, theme.TEXT_H, "", font=theme.FONT_STRONG)
    dialog.label(d, 1482, rx, ry + 30, "Caption", w=76)
    f.edit(1140, rx + 80, ry + 30, frame_picker.SIZE[0] - 80)
    f.toggle(1144, "check", rx + 80, ry + 62, 260, "Use the time as the caption", check)
    d.footer()
    d.finish("dlg_chapters.bmp")
