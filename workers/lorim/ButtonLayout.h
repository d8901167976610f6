// Where the buttons of a menu record are and how the cursor moves between them: finding
// button rectangles in the highlight images, default names, and neighbours from positions.
#pragma once

#include "CcMenuRecord.h"
#include "StepResult.h"

struct ButtonDirectionResult {
  bool found = false;  // false when the rectangles overlap
  int angle = 0;       // whole degrees: 0 up, 90 right, 180 down, 270 left (not reduced)
  int distance = 0;
};

// Direction and distance from rectangle a to rectangle b.
ButtonDirectionResult ButtonDirection(const CcButton& a, const CcButton& b);

// Finds button rectangles in the selected and activated images (the record's auto-detect
// flag). More rectangles than a menu can hold drop the record.
StepResult DetectButtons(CcMenuRecord& rec);

// Gives every button without a name its position in the list, counted from 1.
void DefaultButtonNames(CcMenuRecord& rec);

// Name of the button the cursor reaches from button `from` towards the target angle; the
// button's own name when there is none.
std::string FindNeighbour(const CcMenuRecord& rec, size_t from, int target);

// Fills every missing neighbour name.
void AutoNavigate(CcMenuRecord& rec);
