"""Form 112, the button options dialog, with its two pages in one place: the caption
(113: text, font, colours, shown or not, and a sample) and the thumbnail (114: shown or
not, and the frame it shows, picked with the frame picker 119)."""

from skinlib import dialog, paint, theme, widgets
from skinlib.skinxml import Form

from . import frame_picker

W, H = 560, 440
PAGE_X, PAGE_Y = 20, 104
PAGE = (W - 2 * PAGE_X, H - dialog.FOOTER_H - 12 - PAGE_Y)


def build(skin):
    d = dialog.Dialog(skin, 112, "Button options", W, H, 1460)
    tab_w = 120
    caption_tab = widgets.tab(skin, "tab_caption.bmp", "Caption", theme.CARD, tab_w)
    thumb_tab = widgets.tab(skin, "tab_thumbnail.bmp", "Thumbnail", theme.CARD, tab_w)
    d.form.hover(1065, PAGE_X, 58, caption_tab, tooltip="The caption of the button")
    d.form.hover(1066, PAGE_X + tab_w + 4, 58, thumb_tab, tooltip="The picture of the button")
    widgets.divider(d.img, PAGE_X, W - PAGE_X - 1, 90)
    d.form.ref(113, PAGE_X, PAGE_Y, *PAGE)
    d.form.ref(114, PAGE_X, PAGE_Y, *PAGE, visible=False)
    d.footer()
    d.finish("dlg_button_options.bmp")
    _caption_page(skin)
    _thumbnail_page(skin)


class _Page:
    """A page of the dialog: a brush form on the dialog's face, drawn like the dialog so
    that the helpers of dialog.py place its controls."""

    def __init__(self, nid, caption):
        self.form = Form(nid, "brush", 0, 0, PAGE[0], PAGE[1], caption=caption)
        self.img = paint.new(PAGE[0], PAGE[1], theme.CARD)


def _caption_page(skin):
    p = _Page(113, "Caption page")
    f = p.form
    check = widgets.toggle(skin, "check", theme.CARD)
    vx = 110
    f.toggle(1051, "check", 0, 0, 300, "Show the caption", check)
    dialog.label(p, 1461, 0, 32, "Text")
    f.edit(1252, vx, 32, PAGE[0] - vx)
    font = widgets.push(skin, "caption_font.bmp", "Font…", theme.CARD)
    dialog.label(p, 1462, 0, 62, "Font", font.height)
    f.hover(1059, vx, 62, font, tooltip="Choose the caption's font")
    dialog.label(p, 1463, 0, 106, "Text colour", dialog.PICKER_H)
    f.colorpicker(1056, vx, 106, dialog.PICKER_W, dialog.PICKER_H)
    dialog.label(p, 1464, vx + dialog.PICKER_W + 32, 106, "Background", dialog.PICKER_H)
    f.colorpicker(1058, vx + dialog.PICKER_W + 32 + 90, 106, dialog.PICKER_W, dialog.PICKER_H)
    dialog.label(p, 1465, 0, 148, "Sample", theme.TEXT_H)
    sample = (0, 170, PAGE[0], PAGE[1] - 170)
    widgets.well(p.img, *sample, theme.FIELD_EDGE)
    f.manualctrl(1054, *sample)
    f.brush(skin.bmp24("page_caption.bmp", p.img))
    skin.add(f)


def _thumbnail_page(skin):
    p = _Page(114, "Thumbnail page")
    f = p.form
    check = widgets.toggle(skin, "check", theme.CARD)
    f.toggle(1050, "check", 0, 0, 300, "Show the thumbnail", check)
    f.ref(119, 0, 32, *frame_picker.SIZE)
    x = frame_picker.SIZE[0] + 24
    dialog.label(p, 1466, x, 32, "Frame", theme.TEXT_H)
    f.static(1084, x + 60, 32, PAGE[0] - x - 60, theme.TEXT_H, "", font=theme.FONT_STRONG)
    dialog.label(p, 1467, x, 58, "Time", theme.TEXT_H)
    f.static(1086, x + 60, 58, PAGE[0] - x - 60, theme.TEXT_H, "", font=theme.FONT_STRONG)
    f.static(1468, x, 96, PAGE[0] - x, 13, "Scroll to the frame", font=theme.FONT_SMALL, color=theme.TEXT_DIM)
    f.static(1469, x, 112, PAGE[0] - x, 13, "the button should show.", font=theme.FONT_SMALL, color=theme.TEXT_DIM)
    f.brush(skin.bmp24("page_thumbnail.bmp", p.img))
    skin.add(f)
