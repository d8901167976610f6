"""The rows the two menu-style dialogs (118, the page's; 122, the default) share: the two
button colours, and the background as a colour or an imported picture."""

from skinlib import dialog, theme, widgets

VALUE_DX = 86  # from a row's left edge to its picker or button


def button_colours(d, x, y, selection, activation):
    """Selection and activation colour on one row; each is (label id, picker id)."""
    for i, ((label_id, picker_id), text) in enumerate(((selection, "Selection"), (activation, "Activation"))):
        left = x + i * (VALUE_DX + dialog.PICKER_W + 36)
        dialog.label(d, label_id, left, y, text, dialog.PICKER_H, w=VALUE_DX - 6)
        d.form.colorpicker(picker_id, left + VALUE_DX, y, dialog.PICKER_W, dialog.PICKER_H)


def background(d, x, y, colour, fill, picture, import_id, file_label, path, group):
    """A colour radio with its picker, a picture radio with the import button, and the
    picture's file; group names the radio that starts the pair's group."""
    f = d.form
    radio = widgets.toggle(d.skin, "radio", theme.CARD)
    import_button = widgets.push(d.skin, "import_picture.bmp", "Import picture…", theme.CARD, icon="image")
    f.toggle(colour, "radio", x, y + 3, VALUE_DX - 6, "Colour", radio, group=(group == colour), h=dialog.PICKER_H)
    f.colorpicker(fill, x + VALUE_DX, y, dialog.PICKER_W, dialog.PICKER_H)
    f.toggle(picture, "radio", x, y + 40, VALUE_DX - 6, "Picture", radio, group=(group == picture))
    f.hover(import_id, x + VALUE_DX, y + 34, import_button, tooltip="Choose a picture file for the background")
    dialog.label(d, file_label, x, y + 76, "File", theme.TEXT_H, w=VALUE_DX - 6)
    f.static(path, x + VALUE_DX, y + 76, d.w - x - VALUE_DX - 20, theme.TEXT_H, "")
