// Turning the script's cells (times within a vob) into VOBU ranges and numbered source
// cells, and the continuity between neighbouring cells that the cell playback flags use.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "AuthorModel.h"

// Index of the VOBU whose start is nearest to `time` (ticks from the vob's start).
size_t FindVobuByTime(const SourceVob& vob, int64_t time);

// Marks and numbers the source cells of every source vob of the domain and gives each
// script cell its range and each chain its cell, program and chapter counts. Returns 0 or
// the error number it logged.
int AssignCells(DomainAttributes& domain);

// Ticks a source cell plays: end of its last VOBU minus start of its first.
int64_t SourceCellTicks(const SourceVob& vob, int cell);
// First and last VOBU index of source cell `cell` (1-based).
void SourceCellVobus(const SourceVob& vob, int cell, size_t* first, size_t* last);
