"""Form 109, the current clip's information: frame width and height, video and audio
codecs, length, and the button that opens the clip properties (1171)."""

from skinlib import theme, widgets
from skinlib.skinxml import Form

from . import panel_card

SIZE = (444, 216)
ROWS = [(1418, "Width", 1162), (1419, "Height", 1164), (1420, "Video", 1166), (1421, "Audio", 1170),
        (1422, "Length", 1168)]


def build(skin):
    w, h = SIZE
    f = Form(109, "brush", 0, 0, w, h, caption="Clip information")
    panel_card.title(f, 1417, "Current clip")
    props = widgets.push(skin, "clip_properties.bmp", "Properties…", theme.CARD)
    f.hover(1171, w - 16 - props.frame_w, 8, props, tooltip="Display aspect, interlacing and length of the clip")
    y = 54
    for label_id, label, value_id in ROWS:
        panel_card.label(f, label_id, y, label, field_h=theme.TEXT_H)
        f.static(value_id, panel_card.VALUE_X, y, w - panel_card.VALUE_X - 16, theme.TEXT_H, "")
        y += 30
    f.brush(skin.bmp24("video_info.bmp", panel_card.background(w, h)))
    skin.add(f)
