"""The palette, the type faces and the spacing every form of the skin shares.

A calm dark theme with one accent colour. Colours are (red, green, blue) tuples; hexc()
gives the "#RRGGBB" form the skin description reads.
"""

# Surfaces, from the darkest to the lightest.
FRAME_EDGE = (0x34, 0x3A, 0x45)     # the one-pixel outline of the main window
NAV = (0x16, 0x19, 0x1E)            # title strip and disc-usage strip
PAGE = (0x1D, 0x21, 0x28)           # the background of the three steps
CARD = (0x26, 0x2B, 0x33)           # panels on a page, and the dialogs
CARD_EDGE = (0x33, 0x39, 0x43)      # the outline of a panel
RAISED = (0x31, 0x37, 0x41)         # a plain button
RAISED_HOVER = (0x3B, 0x42, 0x4E)
RAISED_PRESSED = (0x2A, 0x2F, 0x38)
RAISED_EDGE = (0x46, 0x4E, 0x5B)
FIELD = (0x18, 0x1B, 0x21)          # edits, combo boxes, lists, progress troughs
FIELD_EDGE = (0x47, 0x4F, 0x5C)
FIELD_DISABLED = (0x22, 0x26, 0x2D)
DIVIDER = (0x36, 0x3C, 0x47)

# Text.
TEXT = (0xE6, 0xE9, 0xEF)
TEXT_DIM = (0x9B, 0xA4, 0xB3)
TEXT_DISABLED = (0x5D, 0x65, 0x72)

# The one accent colour and its states.
ACCENT = (0x4C, 0x8D, 0xF6)
ACCENT_HOVER = (0x66, 0xA0, 0xFF)
ACCENT_PRESSED = (0x3A, 0x72, 0xD0)
ACCENT_DIM = (0x2C, 0x4A, 0x7A)     # the accent on a disabled control
ON_ACCENT = (0xFF, 0xFF, 0xFF)

# Status colours, used only by the drag icons.
REFUSED = (0xE0, 0x55, 0x4D)

# The colour that skin bitmaps use for "not part of this window or button".
MASK = (0xFF, 0x00, 0xFF)

BLACK = (0, 0, 0)


def hexc(rgb):
    return "#%02X%02X%02X" % tuple(rgb)


# Type faces of the bitmaps (Debian's fonts-dejavu-core) and of the windows. Under Wine
# every face the skin names is drawn with DejaVu Sans, so the baked labels and the live
# texts match; on Windows "Segoe UI" is the system's own face.
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONT_REGULAR = FONT_DIR + "/DejaVuSans.ttf"
FONT_BOLD = FONT_DIR + "/DejaVuSans-Bold.ttf"
FACE = "Segoe UI"

# Skin font ids: 5000 is the model's default caption font and the font of radio and check
# captions; the others are this skin's own.
FONT_TEXT = 5000      # labels, fields, radio and check captions
FONT_TITLE = 5001     # panel and dialog titles
FONT_SMALL = 5002     # hints and secondary values
FONT_STRONG = 5003    # values that matter (the caption of the window, totals)
FONT_STRIP = 5004     # captions of the video and template strips (16 px cell)
FONT_LINK = 5005      # the about box's link (the form underlines it)

FONTS = [
    # id, size (negative: character height), bold
    (FONT_TEXT, -12, False),
    (FONT_TITLE, -14, True),
    (FONT_SMALL, -11, False),
    (FONT_STRONG, -12, True),
    (FONT_STRIP, -14, False),
    (FONT_LINK, -12, False),
]

# Metrics shared by the layouts.
PAD = 16            # inner margin of a panel or dialog
GAP = 12            # space between panels
FIELD_H = 18        # edits and combo boxes (their text stands at the top)
BUTTON_H = 30       # push buttons with a label
TOGGLE = 16         # the picture of a check or radio button
TEXT_H = 14         # the cell height of the 12 px text
RADIUS = 6          # corner radius of panels and buttons
DIALOG_RADIUS = 10
