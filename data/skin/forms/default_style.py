"""Form 122, the default menu style: the button colours and the background (a picture or
a colour) that every page uses unless it has its own."""

from skinlib import dialog, widgets

from . import style_parts

W, H = 480, 356


def build(skin):
    d = dialog.Dialog(skin, 122, "Default menu style", W, H, 1490)
    x, ix = 20, 44
    dialog.section(d, 1491, x, 62, "Button colours")
    style_parts.button_colours(d, ix, 86, (1492, 1201), (1493, 1203))
    widgets.divider(d.img, x, W - x - 1, 128)
    dialog.section(d, 1494, x, 142, "Background")
    style_parts.background(d, ix, 169, colour=1208, fill=1210, picture=1205, import_id=1207, file_label=1495,
                           path=1206, group=1205)
    d.footer()
    d.finish("dlg_default_style.bmp")
