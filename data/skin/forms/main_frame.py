"""Form 100, the main window: a container of the title strip (101) on top, the three
steps (102, 103, 104) in one rectangle under it, and the disc-usage strip (105) at the
bottom. Its size is the union of the strips; its shape is theirs (rounded corners)."""

from skinlib.skinxml import Form

from . import burn_form, disc_usage, menu_page, navigator, video_page

SIZE = (navigator.SIZE[0], navigator.SIZE[1] + video_page.SIZE[1] + disc_usage.SIZE[1])


def build(skin):
    w = navigator.SIZE[0]
    assert video_page.SIZE == menu_page.SIZE == burn_form.SIZE and disc_usage.SIZE[0] == w
    nav_h, page_h = navigator.SIZE[1], video_page.SIZE[1]
    f = skin.add(Form(100, "container", 0, 0, 10, 10, caption="Zanterel Orvelantrix"))
    f.ref(101, 0, 0, w, nav_h)
    f.ref(102, 0, nav_h, w, page_h)
    f.ref(103, 0, nav_h, w, page_h, visible=False)
    f.ref(104, 0, nav_h, w, page_h, visible=False)
    f.ref(105, 0, nav_h + page_h, *disc_usage.SIZE)
