// Menu record preparation: turns the three indexed images and the buttons of a record
// into what a DVD subpicture can express: one 2-bit image, four plain colours, at most
// three colour groups of four colour combinations, a palette of at most 16 colours and
// the smallest even-aligned area that holds everything visible.
#pragma once

#include <deque>
#include <vector>

#include "CcMenuRecord.h"
#include "StepResult.h"

// Subpicture palette index of a colour, registering it when new; a transparent colour
// gives 0. -1 when the colour is new and the palette already holds 16 colours.
int PaletteIndex(CcMenuRecord& rec, const CcColour& colour);

// Key of a colour combination: selected index << 8 | activated index, with the plain
// index << 16 when the plain image takes part.
int ColourKey(const CcMenuRecord& rec, int x, int y, bool withPlain);

// Distinct keys of each button's rectangle in the order they first occur. kDropped when a
// button shows more than four; kFatal (logged) for a rectangle outside the frame.
StepResult CollectButtonKeys(const CcMenuRecord& rec, bool withPlain,
                             std::vector<std::vector<int>>& keys);

// Puts every button into one of n colour groups (the first assignment in the order of the
// exhaustive search, found without trying them all) and fills the colour-group table.
// kDropped when the buttons do not fit.
StepResult AssignColourGroups(CcMenuRecord& rec, int n, bool withPlain);
StepResult AssignColourGroups(CcMenuRecord& rec, int n, bool withPlain,
                              const std::vector<std::vector<int>>& keys);

StepResult CombineMenuImages(CcMenuRecord& rec);
StepResult PrepareMenuRecord(CcMenuRecord& rec);

// Takes records from the front of the list until one can be prepared (the first video
// PTS, when known and above 0, is added to its start). kOk with next empty when the list
// ran out; kFatal ends the process.
StepResult NextMenuRecord(std::deque<CcMenuRecordPtr>& records, bool ptsKnown, uint32_t firstPts,
                          CcMenuRecordPtr& next);
