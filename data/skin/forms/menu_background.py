"""Form 118, the page background dialog: the page's button colours and its background
(a picture or a colour), each either taken from the default style or the page's own."""

from skinlib import dialog, theme, widgets

from . import style_parts

W, H = 500, 430


def build(skin):
    d = dialog.Dialog(skin, 118, "Page background", W, H, 1475)
    f = d.form
    radio = widgets.toggle(skin, "radio", theme.CARD)
    x, ix = 20, 44

    dialog.section(d, 1476, x, 62, "Button colours")
    f.toggle(1216, "radio", ix, 86, 300, "Use the default style", radio, group=True)
    f.toggle(1217, "radio", ix, 110, 300, "Choose them for this page:", radio)
    style_parts.button_colours(d, ix + 24, 136, (1045, 1046), (1047, 1048))

    widgets.divider(d.img, x, W - x - 1, 178)
    dialog.section(d, 1477, x, 192, "Background")
    f.toggle(1218, "radio", ix, 216, 300, "Use the default style", radio, group=True)
    f.toggle(1219, "radio", ix, 240, 300, "Choose it for this page:", radio)
    style_parts.background(d, ix + 24, 267, colour=1193, fill=1194, picture=1192, import_id=1196, file_label=1197,
                           path=1195, group=1192)
    d.footer()
    d.finish("dlg_menu_background.bmp")
