// Where the program's windows go on the screen.
#pragma once

#include <windows.h>

// The main frame's place for its size on a screen: centred across and above the middle
// (x = (W - w) / 2; with c = (H - h) / 2, y = c - c / 2), then moved inside the work area
// so that its top-left corner, where the title strip with its buttons starts, can always
// be reached: a frame larger than the work area keeps that corner at the area's corner.
POINT CentredFramePosition(SIZE window, SIZE screen, const RECT& workArea);

// A popup's x moved inside a work area (from left to right - 1).
int KeepInsideAcross(int x, const RECT& workArea);

// The work area of the monitor nearest to a point.
RECT NearestWorkArea(POINT point);
