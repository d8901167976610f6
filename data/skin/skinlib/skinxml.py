"""The skin as the generator builds it: strings, fonts, skin bitmaps and form records,
written as "UIResInfo.xml" (UTF-8) with every bitmap file beside it.

Form modules describe a form with Form and its control methods; positions are in the
form's client coordinates (screen coordinates for dialogs), sizes in pixels. Colours are
(r, g, b) tuples.
"""

import os
from xml.sax.saxutils import escape, quoteattr

from . import bmpio, theme


class El:
    """One XML element: attributes in the order given, then text or children."""

    def __init__(self, tag, attrs=(), text=None):
        self.tag = tag
        self.attrs = [(k, v) for k, v in attrs if v is not None]
        self.text = text
        self.children = []

    def add(self, child):
        self.children.append(child)
        return child

    def lines(self, depth=0):
        pad = "  " * depth
        head = "<" + self.tag + "".join(" %s=%s" % (k, quoteattr(_attr(v))) for k, v in self.attrs)
        if not self.children and self.text is None:
            return [pad + head + "/>"]
        if not self.children:
            return [pad + head + ">" + escape(self.text) + "</" + self.tag + ">"]
        out = [pad + head + ">"]
        for child in self.children:
            out.extend(child.lines(depth + 1))
        out.append(pad + "</" + self.tag + ">")
        return out


def _attr(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, tuple):
        return theme.hexc(v)
    return str(v)


class Bitmap:
    """A bitmap file of the skin: its name and size, and the frames it is cut into."""

    def __init__(self, name, width, height, frames=1):
        self.name, self.width, self.height, self.frames = name, width, height, frames

    @property
    def frame_w(self):
        return self.width // self.frames


def position(x, y, w, h):
    return El("position", [("x", x), ("y", y), ("width", w), ("height", h)])


class Form:
    """A UIResForm record: its skin info, rectangle, controls and embedded forms."""

    def __init__(self, nid, kind, x, y, w, h, caption=None):
        self.nid, self.kind = nid, kind
        self.rect = (x, y, w, h)
        self.el = El("UIResForm", [("nID", nid), ("type", kind), ("caption", caption)])
        self.info = None
        self.controls = El("FormControls")
        self.refs = []
        self.ids = []  # (id, element name) of every control and reference, in order

    # ---- the form's own skin -------------------------------------------------------
    def liner(self, bmp, tcolor=None, separator=None):
        self.info = El("LinerFormInfo", [("separator", separator), ("tColor", tcolor)], bmp.name)

    def rect_skin(self, bmp, tcolor=None, bk=None, cx=None, cy=None):
        self.info = El("RectFormInfo", [("tColor", tcolor), ("bkColor", bk), ("centerX", cx), ("centerY", cy)],
                       bmp.name)

    def brush(self, bmp=None, bk=None):
        self.info = El("BrushSkinInfo", [("bkColor", bk)], bmp.name if bmp else "")

    # ---- embedded forms ------------------------------------------------------------
    def ref(self, nid, x, y, w, h, visible=True):
        el = El("UIResFormRef", [("nID", nid), ("visible", None if visible else False)])
        el.add(position(x, y, w, h))
        self.refs.append(el)
        self.ids.append((nid, "UIResFormRef"))

    # ---- controls ------------------------------------------------------------------
    def _control(self, tag, nid, attrs, x, y, w, h, visible=True, enable=True):
        common = [("nID", nid), ("visible", None if visible else False), ("enable", None if enable else False)]
        el = self.controls.add(El(tag, common + list(attrs)))
        el.add(position(x, y, w, h))
        self.ids.append((nid, tag))
        return el

    def hover(self, nid, x, y, bmp, tooltip=None, mask=True, visible=True, enable=True):
        """A push button of four frames (normal, hover, pressed, disabled); it takes the
        size of one frame."""
        assert bmp.frames == 4, bmp.name
        el = self._control("button", nid, [("type", "hover")], x, y, bmp.frame_w, bmp.height, visible, enable)
        if tooltip:
            el.add(El("tooltip", text=tooltip))
        el.add(El("ButtonSkin", [("clrMask", theme.MASK if mask else None)], bmp.name))
        return el

    def toggle(self, nid, kind, x, y, w, text, bmp, group=False, font=theme.FONT_TEXT,
               color=theme.TEXT, disabled=theme.TEXT_DISABLED, h=None, visible=True, enable=True):
        """A check or radio button of eight frames that draws its own text."""
        assert kind in ("check", "radio") and bmp.frames == 8, bmp.name
        attrs = [("type", kind), ("group", "1" if group else None), ("clrNormal", color), ("clrDisabled", disabled)]
        el = self._control("button", nid, attrs, x, y, w, h or bmp.height, visible, enable)
        el.add(El("fontRef", [("nID", font)]))
        el.add(El("text", text=text))
        el.add(El("ButtonSkin", [], bmp.name))
        return el

    def static(self, nid, x, y, w, h, text="", font=theme.FONT_TEXT, color=theme.TEXT,
               disabled=theme.TEXT_DISABLED, bk=None, visible=True):
        attrs = [("type", "label"), ("Color", color), ("Color1", disabled), ("bkColor", bk)]
        el = self._control("static", nid, attrs, x, y, w, h, visible)
        el.add(El("fontRef", [("nID", font)]))
        el.add(El("text", text=text))
        return el

    def edit(self, nid, x, y, w, h=theme.FIELD_H, font=theme.FONT_TEXT, enable=True):
        attrs = [("clrText", theme.TEXT), ("clrTextBack", theme.FIELD), ("clrDisableText", theme.TEXT_DISABLED),
                 ("clrDisableTextBack", theme.FIELD_DISABLED), ("clrBox", theme.FIELD_EDGE)]
        el = self._control("edit", nid, attrs, x, y, w, h, enable=enable)
        el.add(El("fontRef", [("nID", font)]))
        return el

    def combobox(self, nid, x, y, w, bmp, tooltip=None, font=theme.FONT_TEXT):
        """A drop-down list; its height is the button picture's plus two."""
        assert bmp.frames == 4, bmp.name
        attrs = [("clrText", theme.TEXT), ("clrTextBack", theme.FIELD), ("clrSelText", theme.ON_ACCENT),
                 ("clrSelTextBack", theme.ACCENT), ("clrBox", theme.FIELD_EDGE), ("clrBoxHover", theme.ACCENT),
                 ("clrDisableText", theme.TEXT_DISABLED), ("clrDisableTextBack", theme.FIELD_DISABLED)]
        el = self._control("combobox", nid, attrs, x, y, w, bmp.height + 2)
        el.add(El("fontRef", [("nID", font)]))
        if tooltip:
            el.add(El("tooltip", text=tooltip))
        el.add(El("skin", [], bmp.name))
        return el

    def progress(self, nid, x, y, w, h, tile, font=theme.FONT_TEXT):
        el = self._control("progress", nid, [], x, y, w, h)
        el.add(El("skin", [("bkColor", theme.FIELD), ("Color", theme.ACCENT), ("clrText", theme.ON_ACCENT)], tile.name))
        el.add(El("fontRef", [("nID", font)]))
        return el

    def slider(self, nid, x, y, w, channel, fill, thumb):
        """channel and fill: (bitmap, separator); thumb: a four-frame bitmap held at its
        middle."""
        el = self._control("slider", nid, [], x, y, w, channel[0].height)
        el.add(El("channel", [("separator", channel[1])], channel[0].name))
        el.add(El("fill", [("separator", fill[1]), ("vertpos", 0), ("lshift", 0)], fill[0].name))
        el.add(El("thumb", [("separator", thumb.frame_w // 2), ("tColor", theme.MASK), ("vertpos", 0), ("lshift", 0),
                            ("rshift", 0)], thumb.name))
        return el

    def scrollbar(self, nid, x, y, w, channel, separator, left, right, thumb):
        el = self._control("scrollbar", nid, [], x, y, w, channel.height)
        el.add(El("LinerFormInfo", [("separator", separator)], channel.name))
        info = el.add(El("scrollbarinfo"))
        info.add(El("channelpos", [("x", 0), ("y", 0)]))
        info.add(El("left", [], left.name))
        info.add(El("right", [], right.name))
        info.add(El("thumb", [], thumb.name))
        return el

    def listview(self, nid, x, y, w, h, view="report", px=-12):
        attrs = [("type", view), ("clrText", theme.TEXT), ("clrTextBack", theme.FIELD), ("clrSelText", theme.ON_ACCENT),
                 ("clrSelTextBack", theme.ACCENT), ("clrBox", theme.FIELD_EDGE)]
        el = self._control("listview", nid, attrs, x, y, w, h)
        el.add(El("font", [("size", px), ("facename", theme.FACE)]))
        return el

    def panel(self, nid, x, y, w, h, bk):
        el = self._control("panel", nid, [], x, y, w, h)
        el.add(El("BrushSkinInfo", [("bkColor", bk)], ""))
        return el

    def manualctrl(self, nid, x, y, w, h, font=None, colors=()):
        """A control the form makes itself; colors: (entry, attributes) pairs of the
        record's colour set (bk, txt, seltxt, rotxt, border, hlt)."""
        el = self._control("manualctrl", nid, [], x, y, w, h)
        if font is not None:
            el.add(El("fontRef", [("nID", font)]))
        if colors:
            c = el.add(El("colors"))
            for entry, attrs in colors:
                c.add(El(entry, attrs))
        return el

    def groupbox(self, nid, x, y, w, h, text, font=theme.FONT_TEXT):
        attrs = [("clrText", theme.TEXT_DIM), ("clrBox", theme.DIVIDER)]
        el = self._control("groupbox", nid, attrs, x, y, w, h)
        el.add(El("fontRef", [("nID", font)]))
        el.add(El("text", text=text))
        return el

    def colorpicker(self, nid, x, y, w, h):
        return self._control("colorpicker", nid, [("clrBox", theme.FIELD_EDGE)], x, y, w, h)

    def element(self):
        el = El(self.el.tag, self.el.attrs)
        assert self.info is not None or self.kind == "container", "form %d has no skin" % self.nid
        if self.info is not None:
            el.add(self.info)
        el.add(position(*self.rect))
        if self.controls.children:
            el.add(self.controls)
        for r in self.refs:
            el.add(r)
        return el


class Skin:
    """Everything the generator writes, gathered by the form modules."""

    def __init__(self):
        self.strings = {}
        self.fonts = []
        self.dibs = {}
        self.forms = {}
        self.files = {}  # file name -> bytes

    def _file(self, name, data):
        old = self.files.get(name)
        assert old is None or old == data, "two different bitmaps named " + name
        self.files[name] = data

    def bmp24(self, name, img, frames=1):
        self._file(name, bmpio.bmp24_bytes(img))
        return Bitmap(name, img.size[0], img.size[1], frames)

    def bmp32(self, name, img):
        self._file(name, bmpio.bmp32_bytes(img))
        return Bitmap(name, img.size[0], img.size[1])

    def add(self, form):
        assert form.nid not in self.forms, "form %d twice" % form.nid
        self.forms[form.nid] = form
        return form

    def xml(self):
        root = El("UIResInfo")
        strings = root.add(El("UIResStrings"))
        for nid in sorted(self.strings):
            strings.add(El("str", [("nID", nid)], self.strings[nid].replace("\n", "\\n")))
        fonts = root.add(El("UIResFonts"))
        for nid, size, bold in self.fonts:
            info = fonts.add(El("fontinfo", [("nID", nid)]))
            info.add(El("font", [("size", size), ("facename", theme.FACE), ("bold", "1" if bold else None)]))
        dibs = root.add(El("UIResDibs"))
        for nid in sorted(self.dibs):
            dibs.add(El("dib", [("nID", nid)], self.dibs[nid].name))
        for nid in sorted(self.forms):
            root.add(self.forms[nid].element())
        head = ['<?xml version="1.0" encoding="UTF-8"?>',
                "<!-- Orvelantrix's skin, written by data/skin/make_skin.py: do not edit. -->"]
        return "\n".join(head + root.lines()) + "\n"

    def write(self, folder):
        os.makedirs(folder, exist_ok=True)
        for name in sorted(self.files):
            write_if_changed(os.path.join(folder, name), self.files[name])
        write_if_changed(os.path.join(folder, "UIResInfo.xml"), self.xml().encode("utf-8"))


def write_if_changed(path, data):
    """Writes the file unless it holds these bytes already, so that an unchanged skin
    leaves the files (and what depends on them) untouched."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)
