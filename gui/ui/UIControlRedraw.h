// The repaint of a skinned control after a change of its look. A parent without
// WS_CLIPCHILDREN paints over its children, so there the control's rectangle of the
// parent is repainted (with its background, which shows through masked and shaped
// controls); otherwise the control alone. Both are repainted at once.
#pragma once

#include <windows.h>

void UIControlRedraw(HWND control);
