"""Form 106, the strip of the project's videos (control 1016, drawn by the form) with its
scroll bar and the add and remove buttons."""

from skinlib import theme, widgets
from skinlib.skinxml import Form

from . import strip_card

SIZE = strip_card.SIZE


def build(skin):
    w, h = SIZE
    img = strip_card.background()
    f = Form(106, "linerX", 0, 0, w, h, caption="Video list")
    strip_card.add_title(f, 1410, "Videos", 1411,
                         "Click a clip to preview it, double-click for its properties, drag to change the order.")
    strip_card.add_strip(skin, f, 1016, 1028, drop_marker=True)
    add = widgets.push(skin, "videos_add.bmp", "Add videos…", theme.CARD, "primary", icon="plus")
    remove = widgets.push(skin, "videos_remove.bmp", "Remove", theme.CARD, icon="minus")
    x = w - 16 - add.frame_w
    f.hover(1017, x, 6, add, tooltip="Add video files to the project")
    f.hover(1018, x - 8 - remove.frame_w, 6, remove, tooltip="Remove the selected clip from the project")
    f.liner(skin.bmp24("video_list.bmp", img))
    skin.add(f)
