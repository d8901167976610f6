"""Form 122, the default menu style: the button colours and the background (a picture or
a colour) that every page uses unless it has its own."""

from skinlib import dialog, theme, widgets

W, H = 480, 356


def build(skin):
    d = dialog.Dialog(skin, 122, "Default menu style", W, H, 1490)
    f = d.form
    radio = widgets.toggle(skin, "radio", theme.CARD)
    x, ix = 20, 44
    import_button = widgets.push(skin, "import_picture.bmp", "Import picture…", theme.CARD, icon="image")

    dialog.section(d, 1491, x, 62, "Button colours")
    dialog.label(d, 1492, ix, 86, "Selection", dialog.PICKER_H, w=80)
    f.colorpicker(1201, ix + 86, 86, dialog.PICKER_W, dialog.PICKER_H)
    dialog.label(d, 1493, ix + 166, 86, "Activation", dialog.PICKER_H, w=80)
    f.colorpicker(1203, ix + 252, 86, dialog.PICKER_W, dialog.PICKER_H)

    widgets.divider(d.img, x, W - x - 1, 128)
    dialog.section(d, 1494, x, 142, "Background")
    f.toggle(1208, "radio", ix, 172, 80, "Colour", radio, h=dialog.PICKER_H)
    f.colorpicker(1210, ix + 86, 169, dialog.PICKER_W, dialog.PICKER_H)
    f.toggle(1205, "radio", ix, 206, 80, "Picture", radio, group=True)
    f.hover(1207, ix + 86, 200, import_button, tooltip="Choose a picture file for the background")
    dialog.label(d, 1495, ix, 242, "File", theme.TEXT_H, w=80)
    f.static(1206, ix + 86, 242, W - ix - 86 - 20, theme.TEXT_H, "")
    d.footer()
    d.finish("dlg_default_style.bmp")
