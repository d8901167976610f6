/*
 * Turns the times of script cells into VOBU ranges and then into numbered source cells.
 * AssignCells first marks boundaries for all chains of the domain, then numbers each source vob,
 * then translates the script cells and counts. The phases cannot be merged, since several cells
 * may cut the same source vob and a late boundary would shift numbers already handed out.
 * SourceCellVobus and SourceCellTicks read the ids and ranges left by the numbering, so they need
 * AssignCells to have succeeded.
 */
#include "CellAssign.h"

#include <algorithm>

#include "BackErrors.h"

size_t FindVobuByTime(const SourceVob& vob, int64_t time) {
  const std::vector<VobuEntry>& v = vob.vobus;
  if (v.empty()) return 0;
  int64_t t = time + v.front().start;
  auto it = std::upper_bound(v.begin(), v.end(), t,
                             [](int64_t value, const VobuEntry& e) { return value < e.start; });
  size_t i = it == v.begin() ? 0 : (size_t)(it - v.begin()) - 1;
  // The search gave the last VOBU starting at or before the time; its successor wins only when
  // strictly nearer. With starts at 0, 45000 and 90000, time 60000 gives index 1, 70000 gives 2
  // and the midpoint 67500 stays at 1. Times past the end give the last VOBU.
  if (i + 1 < v.size()) {
    int64_t here = t - v[i].start, there = v[i + 1].start - t;
    if (here < 0) here = -here;
    if (there < here) ++i;
  }
  return i;
}

void SourceCellVobus(const SourceVob& vob, int cell, size_t* first, size_t* last) {
  // Cells are numbered in VOBU order, so a binary search over the cell ids finds them.
  const std::vector<VobuEntry>& v = vob.vobus;
  // The id is the vob number times 256 plus the cell, so cell 3 of vob 2 is 515. The cell must
  // exist, because the search result is used as an index unchecked.
  int id = vob.vobId * 256 + cell;
  auto lo = std::lower_bound(v.begin(), v.end(), id, [](const VobuEntry& e, int x) { return e.cellId < x; });
  size_t i = (size_t)(lo - v.begin());
  *first = (size_t)v[i].firstVobuOfCell;
  *last = (size_t)v[i].lastVobuOfCell;
}

int64_t SourceCellTicks(const SourceVob& vob, int cell) {
  size_t first = 0, last = 0;
  SourceCellVobus(vob, cell, &first, &last);
  return vob.vobus[last].end - vob.vobus[first].start;
}

int AssignCells(DomainAttributes& domain) {
  // 1. Cell boundaries: the VOBU nearest each script cell's start and end starts a cell.
  for (size_t c = 0; c < domain.chains.size(); ++c) {
    ProgramChain& chain = *domain.chains[c];
    for (VobSegment& seg : chain.vobs) {
      SourceVob& src = *seg.source;
      const size_t count = src.vobus.size();
      int previousEnd = -1;
      for (size_t k = 0; k < seg.cells.size(); ++k) {
        CellSpec& cell = seg.cells[k];
        if (cell.start != kEndOfVob && count > 0 && cell.start > src.vobus.back().end - src.vobus.front().start)
          ReportError(kWarnCellPastEnd, "%u, %s, %u, %.3f s, %.3f s", (unsigned)(k + 1), seg.fileName.c_str(),
                      (unsigned)(c + 1), cell.start / 90000.0,
                      (src.vobus.back().end - src.vobus.front().start) / 90000.0);
        size_t first = cell.start == kEndOfVob ? count : FindVobuByTime(src, cell.start);
        size_t end = cell.end == kEndOfVob ? count : FindVobuByTime(src, cell.end);
        // A cell that ends before it starts becomes an empty range, which the counting below
        // skips.
        if (end < first) end = first;
        cell.firstVobu = (int)first;
        cell.endVobu = (int)end;
        if (first < count) {
          if (src.vobus[first].leadingFields > 0 && (int)first != previousEnd && first > 0)
            ReportError(kWarnCellInsideGop, "%u, %s, %u", (unsigned)(k + 1), seg.fileName.c_str(),
                        (unsigned)(c + 1));
          src.vobus[first].cellId = 1;
        }
        // The end is exclusive, so the VOBU there starts another source cell even if no script
        // cell uses it.
        if (end < count) src.vobus[end].cellId = 1;
        previousEnd = (int)end;
      }
    }
  }
  // 2. Source cells numbered in VOBU order.
  for (const std::unique_ptr<SourceVob>& owned : domain.sources) {
    SourceVob& src = *owned;
    std::vector<VobuEntry>& v = src.vobus;
    if (v.empty()) continue;
    // Material ahead of the first script cell needs a number too, so the first VOBU always opens a
    // cell.
    v[0].cellId = 1;
    int number = 0;
    size_t cellFirst = 0;
    // The loop runs one step past the end to close the last cell. For vob 2 with 6 VOBUs and marks
    // at 0 and 4, VOBUs 0 to 3 get id 513 and VOBUs 4 and 5 get 514.
    for (size_t i = 0; i <= v.size(); ++i) {
      if (i < v.size() && v[i].cellId != 1) continue;
      if (i > 0) {
        for (size_t j = cellFirst; j < i; ++j) {
          v[j].cellId = src.vobId * 256 + number;
          v[j].firstVobuOfCell = (int)cellFirst;
          v[j].lastVobuOfCell = (int)i - 1;
        }
      }
      if (i == v.size()) break;
      ++number;
      cellFirst = i;
      // The number has to fit the low byte of the id, so 255 cells is the limit.
      if (number >= 256) {
        ReportError(kErrTooManyCells, "%s, %d", src.fileName.c_str(), number);
        return kErrTooManyCells;
      }
    }
    src.cellCount = number;
  }
  // 3. Script cells as ranges of source cells; counts per chain.
  for (size_t c = 0; c < domain.chains.size(); ++c) {
    ProgramChain& chain = *domain.chains[c];
    chain.cells = chain.programs = chain.chapters = 0;
    for (VobSegment& seg : chain.vobs) {
      SourceVob& src = *seg.source;
      const int count = (int)src.vobus.size();
      for (CellSpec& cell : seg.cells) {
        // Source cells are again a half-open range: a position past the last VOBU becomes
        // cellCount + 1, so a cell reaching the end of a 2-cell vob ends at 3.
        cell.firstSourceCell = cell.firstVobu < count ? (src.vobus[cell.firstVobu].cellId & 0xFF) : src.cellCount + 1;
        cell.endSourceCell = cell.endVobu < count ? (src.vobus[cell.endVobu].cellId & 0xFF) : src.cellCount + 1;
        int covered = cell.endSourceCell - cell.firstSourceCell;
        if (covered <= 0) continue;
        chain.cells += covered;
        // A script cell adds at most one program however many source cells it covers, and one with
        // mark 1 counts as a chapter as well.
        if (cell.mark != 0) ++chain.programs;
        if (cell.mark == 1) ++chain.chapters;
      }
    }
    if (chain.programs >= 256) {
      ReportError(kErrTooManyPrograms, "%u, %d", (unsigned)(c + 1), chain.programs);
      return kErrTooManyPrograms;
    }
  }
  return 0;
}
