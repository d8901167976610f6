#!/usr/bin/env python3
"""Writes Orvelantrix's skin: skin/UIResInfo.xml with every bitmap it names beside it,
and the program icon.

Usage: make_skin.py <skin folder> <icon file>

Each form (or small family of forms) has its module in forms/; the palette, fonts and
drawing they share are in skinlib/. The output depends on nothing but these files and
the fonts of Debian's fonts-dejavu-core package.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import brand  # noqa: E402
import drop_icons  # noqa: E402
import texts  # noqa: E402
from forms import (about, burn_form, button_options, chapter_list, clip_properties, default_style,  # noqa: E402
                   disc_usage, frame_picker, main_frame, menu_background, menu_page, menu_screen, navigator,
                   player, project_toolbar, template_list, tv_system, video_info, video_list, video_page)
from skinlib.skinxml import Skin  # noqa: E402

PARTS = [texts, drop_icons,
         main_frame, navigator, video_page, menu_page, burn_form, disc_usage,
         video_list, player, tv_system, video_info, project_toolbar,
         template_list, menu_screen,
         button_options, clip_properties, menu_background, frame_picker, chapter_list, about, default_style]


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    skin = Skin()
    for part in PARTS:
        part.build(skin)
    skin.write(argv[1])
    os.makedirs(os.path.dirname(os.path.abspath(argv[2])), exist_ok=True)
    brand.write_icon(argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
