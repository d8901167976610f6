"""Form 102, the video step: the strip of the project's videos across the top, the
preview player below on the left, and on the right the project buttons (with the about
button beside them), the disc format and the current clip's information."""

from skinlib import theme, widgets
from skinlib.skinxml import Form

from . import frame_parts, player, project_toolbar, tv_system, video_info, video_list

SIZE = (1000, 588)


def build(skin):
    w, h = SIZE
    g = theme.GAP
    img = frame_parts.page_background(w, h)
    f = Form(102, "linerX", 0, 0, w, h, caption="Video step")

    f.ref(106, g, g, *video_list.SIZE)
    top = g + video_list.SIZE[1] + g
    f.ref(107, g, top, *player.SIZE)
    right = g + player.SIZE[0] + g
    f.ref(115, right, top, *project_toolbar.SIZE)
    about_w = w - g - (right + project_toolbar.SIZE[0] + g)
    about = widgets.push(skin, "about_card.bmp", None, theme.PAGE, "card", width=about_w,
                         height=project_toolbar.SIZE[1], icon="info", icon_size=20, radius=8)
    f.hover(1259, right + project_toolbar.SIZE[0] + g, top, about, tooltip="About Orvelantrix")
    y = top + project_toolbar.SIZE[1] + g
    f.ref(108, right, y, *tv_system.SIZE)
    y += tv_system.SIZE[1] + g
    f.ref(109, right, y, *video_info.SIZE)
    assert y + video_info.SIZE[1] + g == h and top + player.SIZE[1] + g == h

    f.liner(skin.bmp24("video_page.bmp", img))
    skin.add(f)
