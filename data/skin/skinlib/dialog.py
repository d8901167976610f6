"""What every dialog of the skin shares: a rounded face on the 1280 x 800 screen's middle,
its title at the top left under which a divider runs, and the footer with OK and Cancel at
the bottom right (OK left of Cancel, the same size and margins everywhere)."""

from . import paint, theme, widgets
from .skinxml import Form

SCREEN_W, SCREEN_H = 1280, 800
TITLE_Y = 16
CONTENT_TOP = 60        # the first row of content under the title divider
FOOTER_H = 58           # from the footer divider to the bottom edge
OK_W = 96


def ok_button(skin):
    return widgets.push(skin, "dlg_ok.bmp", "OK", theme.CARD, "primary", width=OK_W)


def cancel_button(skin):
    return widgets.push(skin, "dlg_cancel.bmp", "Cancel", theme.CARD, width=OK_W)


class Dialog:
    """A modal form of type rect whose background is drawn on self.img by its module."""

    def __init__(self, skin, nid, caption, w, h, title_id):
        self.skin, self.w, self.h = skin, w, h
        self.img = widgets.dialog_background(w, h)
        x, y = (SCREEN_W - w) // 2, (SCREEN_H - h) // 2
        self.form = Form(nid, "rect", x, y, w, h, caption)
        self.form.static(title_id, theme.PAD + 4, TITLE_Y, w - 2 * theme.PAD - 8, 18, caption, font=theme.FONT_TITLE)
        widgets.divider(self.img, 1, w - 2, 46)

    @property
    def footer_top(self):
        return self.h - FOOTER_H

    def footer(self, ok=True, cancel=True):
        """OK and Cancel; a dialog without Cancel keeps OK at the far right."""
        widgets.divider(self.img, 1, self.w - 2, self.footer_top)
        y = self.h - 44
        right = self.w - theme.PAD - 4
        if cancel:
            self.form.hover(2, right - OK_W, y, cancel_button(self.skin))
            right -= OK_W + 8
        if ok:
            self.form.hover(1, right - OK_W, y, ok_button(self.skin))

    def finish(self, name):
        """Registers the background; the skin is cut at a plain point of the face, so a
        window of the bitmap's size shows it exactly."""
        bmp = self.skin.bmp24(name, self.img)
        self.form.rect_skin(bmp, tcolor=theme.MASK, cx=self.w // 2, cy=self.h // 2)
        return self.skin.add(self.form)


PICKER_W, PICKER_H = 44, 22


def section(dlg, nid, x, y, text):
    """The heading of a group of controls."""
    dlg.form.static(nid, x, y, paint.text_width(text, 12, True) + 4, theme.TEXT_H, text, font=theme.FONT_STRONG)


def label(dlg, nid, x, y, text, field_h=theme.FIELD_H, w=None):
    """A label left of a field whose top is y, centred on the field's height."""
    dlg.form.static(nid, x, y + (field_h - theme.TEXT_H) // 2, w or paint.text_width(text) + 4, theme.TEXT_H, text,
                    color=theme.TEXT_DIM)
