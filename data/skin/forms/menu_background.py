"""Form 118, the page background dialog: the page's button colours and its background
(a picture or a colour), each either taken from the default style or the page's own."""

from skinlib import dialog, theme, widgets

W, H = 500, 430


def build(skin):
    d = dialog.Dialog(skin, 118, "Page background", W, H, 1475)
    f = d.form
    radio = widgets.toggle(skin, "radio", theme.CARD)
    x, ix = 20, 44
    import_button = widgets.push(skin, "import_picture.bmp", "Import picture…", theme.CARD, icon="image")

    dialog.section(d, 1476, x, 62, "Button colours")
    f.toggle(1216, "radio", ix, 86, 300, "Use the default style", radio, group=True)
    f.toggle(1217, "radio", ix, 110, 300, "Choose them for this page:", radio)
    dialog.label(d, 1045, ix + 24, 136, "Selection", dialog.PICKER_H, w=80)
    f.colorpicker(1046, ix + 110, 136, dialog.PICKER_W, dialog.PICKER_H)
    dialog.label(d, 1047, ix + 190, 136, "Activation", dialog.PICKER_H, w=80)
    f.colorpicker(1048, ix + 276, 136, dialog.PICKER_W, dialog.PICKER_H)

    widgets.divider(d.img, x, W - x - 1, 178)
    dialog.section(d, 1477, x, 192, "Background")
    f.toggle(1218, "radio", ix, 216, 300, "Use the default style", radio, group=True)
    f.toggle(1219, "radio", ix, 240, 300, "Choose it for this page:", radio)
    f.toggle(1193, "radio", ix + 24, 270, 80, "Colour", radio, h=dialog.PICKER_H)
    f.colorpicker(1194, ix + 110, 267, dialog.PICKER_W, dialog.PICKER_H)
    f.toggle(1192, "radio", ix + 24, 304, 80, "Picture", radio, group=True)
    f.hover(1196, ix + 110, 298, import_button, tooltip="Choose a picture file for the background")
    dialog.label(d, 1197, ix + 24, 340, "File", theme.TEXT_H, w=80)
    f.static(1195, ix + 110, 340, W - ix - 110 - 20, theme.TEXT_H, "")
    d.footer()
    d.finish("dlg_menu_background.bmp")
