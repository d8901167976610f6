/*
 * Reduces a menu record to what the subpicture encoder and the button record can use, leaving the
 * results in the record itself. NextMenuRecord takes records off the list and has each prepared
 * until one succeeds. Preparation registers the colours and evens out the images, then
 * CombineMenuImages settles the buttons, finds colour groups, merges the images into slot numbers
 * 0 to 3 and crops. Colour combinations travel between these steps as packed integer keys. A
 * dropped record lets the next one be tried, while a fatal result ends the search.
 */
#include "MenuPreparation.h"

#include <string.h>

#include "ButtonLayout.h"
#include "LogLine.h"

namespace {

// Most search steps one assignment call may take. A menu whose buttons share their colour
// combinations needs one step per button; the bound only stops inputs built to explode.
const long kSearchStepBudget = 1L << 20;

// Key 0x020103 stands for plain index 2, selected 1 and activated 3. In keys built without the
// plain image this part reads 0.
int PlainPart(int key) { return (key >> 16) & 0xFF; }
int SelectedPart(int key) { return (key >> 8) & 0xFF; }
int ActivatedPart(int key) { return key & 0xFF; }

// An index outside the palette is not transparent here, so it cannot make a slot count as clear.
bool TransparentEntry(const CcImage& image, int index) {
  return index >= 0 && (size_t)index < image.palette.size() && !image.palette[(size_t)index].Visible();
}

// A palette without a transparent entry also gives 0, so the result alone does not prove
// transparency.
int FirstTransparentIndex(const CcImage& image) {
  for (size_t i = 0; i < image.palette.size(); ++i)
    if (!image.palette[i].Visible()) return (int)i;
  return 0;
}

// Depth-first search over the buttons from the last one to the first, trying groups in
// ascending order: the first complete assignment it meets is the one the exhaustive
// enumeration (button 0 the least significant digit) would meet first. Whether a group
// can hold its keys only grows harder as buttons join it, so a failing partial
// assignment prunes everything below it.
class CGroupSearch {
 public:
  // The key lists are held by reference and must outlive the search. Group numbers start at 1,
  // which is where buttons without keys stay.
  CGroupSearch(const std::vector<std::vector<int>>& keys, int n, bool withPlain, int plainEntries)
      : m_keys(keys), m_n(n), m_withPlain(withPlain), m_plainEntries(plainEntries),
        m_groupOf(keys.size(), 1) {
    for (size_t i = keys.size(); i-- > 0;)
      if (!keys[i].empty()) m_order.push_back(i);  // a button without keys fits anywhere
  }

  // True with GroupOf() filled; false when nothing fits or the step budget ran out.
  bool Run() {
    if (m_withPlain && m_plainEntries > 4) return false;  // the slot table holds 4
    Groups empty;
    bool ok = Search(0, empty);
    // Running out of steps and finding no fit both return false; the log line tells them apart.
    if (!ok && m_steps >= kSearchStepBudget)
      LogPrintf(stderr, "Lorim - colour-group search for %d groups stopped after %ld steps\n", m_n,
                m_steps);
    return ok;
  }
  const std::vector<int>& GroupOf() const { return m_groupOf; }

 private:
  // The state is copied at each step of the search, so going back needs no undo. Entries of keys
  // beyond count are not set.
  struct Groups {
    int keys[3][4];
    int count[3] = {0, 0, 0};
  };

  // Adds the button's keys that the group lacks. It can fail after adding some of them, so callers
  // pass a copy they can throw away.
  bool Join(Groups& g, int group, const std::vector<int>& keys) const {
    for (int k : keys) {
      bool have = false;
      for (int j = 0; j < g.count[group]; ++j) have |= g.keys[group][j] == k;
      if (have) continue;
      if (g.count[group] == 4) return false;
      g.keys[group][g.count[group]++] = k;
    }
    return !m_withPlain || TableSize(g) <= 4;
  }

  // Entries the plain-index slot table ends with: one per plain palette entry, plus the
  // copies a group needs when several of its keys share a plain index.
  int TableSize(const Groups& g) const {
    // With 3 plain entries and a group whose keys have plain indices 1, 1 and 2, index 1 needs one
    // extra copy and the table grows to 4.
    int size = m_plainEntries;
    // Three groups of at most four keys bound the distinct plain indices at 12.
    int seen[12], most[12], distinct = 0;
    for (int grp = 0; grp < m_n; ++grp) {
      for (int j = 0; j < g.count[grp]; ++j) {
        int p = PlainPart(g.keys[grp][j]);
        int inGroup = 0;
        for (int k = 0; k < g.count[grp]; ++k) inGroup += PlainPart(g.keys[grp][k]) == p;
        int d = 0;
        while (d < distinct && seen[d] != p) ++d;
        if (d == distinct) {
          seen[distinct] = p;
          most[distinct++] = inGroup;
        } else if (inGroup > most[d]) {
          // The largest need of a single group counts, not the sum, because different groups can
          // share the same copies.
          most[d] = inGroup;
        }
      }
    }
    for (int d = 0; d < distinct; ++d) size += most[d] - 1;
    return size;
  }

  // Places the button at this depth and recurses for the rest. A failed branch leaves its group
  // number behind, to be overwritten by a later try, so the assignment has meaning only after a
  // true result.
  bool Search(size_t depth, const Groups& groups) {
    if (depth == m_order.size()) return true;
    size_t button = m_order[depth];
    for (int grp = 0; grp < m_n; ++grp) {
      // The count covers tries at all depths together; once it passes the budget, the false result
      // travels up through the callers.
      if (++m_steps > kSearchStepBudget) return false;
      Groups next = groups;
      if (!Join(next, grp, m_keys[button])) continue;
      m_groupOf[button] = grp + 1;
      if (Search(depth + 1, next)) return true;
      if (m_steps > kSearchStepBudget) return false;
    }
    return false;
  }

  const std::vector<std::vector<int>>& m_keys;
  int m_n;
  bool m_withPlain;
  int m_plainEntries;
  // Holds indices of buttons that have keys, last button first, so the lowest button varies
  // fastest.
  std::vector<size_t> m_order;
  std::vector<int> m_groupOf;
  long m_steps = 0;
};

}  // namespace

// Alpha plays no part in the match: the same RGB with two visible alphas shares one entry, since
// transparency is sent separately as contrast. A result of 0 for a transparent colour says nothing
// about which colour entry 0 holds.
int PaletteIndex(CcMenuRecord& rec, const CcColour& colour) {
  if (!colour.Visible()) return 0;
  for (size_t i = 0; i < rec.subpicturePalette.size(); ++i) {
    const CcColour& c = rec.subpicturePalette[i];
    if (c.r == colour.r && c.g == colour.g && c.b == colour.b) return (int)i;
  }
  if (rec.subpicturePalette.size() >= (size_t)kSubpicturePaletteSize) return -1;
  rec.subpicturePalette.push_back(colour);
  return (int)rec.subpicturePalette.size() - 1;
}

int ColourKey(const CcMenuRecord& rec, int x, int y, bool withPlain) {
  int key = (rec.images[kSelectedImage].IndexAt(x, y) << 8) | rec.images[kActivatedImage].IndexAt(x, y);
  if (withPlain) key |= rec.images[kPlainImage].IndexAt(x, y) << 16;
  return key;
}

StepResult CollectButtonKeys(const CcMenuRecord& rec, bool withPlain,
                             std::vector<std::vector<int>>& keys) {
  int w = rec.images[kPlainImage].width, h = rec.images[kPlainImage].height;
  keys.assign(rec.buttons.size(), std::vector<int>());
  for (size_t i = 0; i < rec.buttons.size(); ++i) {
    const CcButton& b = rec.buttons[i];
    // An empty rectangle is skipped before the bounds test, so its coordinates are not checked and
    // its key list stays empty.
    if (b.EmptyRect()) continue;
    // The right and bottom edges are exclusive, so they may equal the frame's width and height.
    if (b.x0 < 0 || b.x0 > b.x1 || b.x1 > w || b.y0 < 0 || b.y0 > b.y1 || b.y1 > h) {
      LogPrintf(stderr, "Lorim - incorrect button info - (%d,%d)-(%d,%d)\n", b.x0, b.y0, b.x1, b.y1);
      return StepResult::kFatal;
    }
    std::vector<int>& k = keys[i];
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x) {
        int key = ColourKey(rec, x, y, withPlain);
        bool have = false;
        for (int v : k) have |= v == key;
        if (have) continue;
        // A group has four slots, so a button with a fifth combination cannot fit in one. The
        // lists collected so far are incomplete at this point.
        if (k.size() == 4) return StepResult::kDropped;
        k.push_back(key);
      }
  }
  return StepResult::kOk;
}

StepResult AssignColourGroups(CcMenuRecord& rec, int n, bool withPlain) {
  std::vector<std::vector<int>> keys;
  StepResult r = CollectButtonKeys(rec, withPlain, keys);
  if (r != StepResult::kOk) return r;
  return AssignColourGroups(rec, n, withPlain, keys);
}

StepResult AssignColourGroups(CcMenuRecord& rec, int n, bool withPlain,
                              const std::vector<std::vector<int>>& keys) {
  if (n < 1 || n > 3) return StepResult::kDropped;
  const CcImage& plain = rec.images[kPlainImage];
  CGroupSearch search(keys, n, withPlain, (int)plain.palette.size());
  // A failed search returns before the record is touched, so the caller can try again with another
  // group count.
  if (!search.Run()) return StepResult::kDropped;
  for (size_t i = 0; i < rec.buttons.size(); ++i) rec.buttons[i].group = search.GroupOf()[i];

  // Slots as the assignment gives them: in collection order, or after the plain index.
  int table[4];
  // With the plain index taking part, slot j starts out standing for plain index j in all groups,
  // because the groups share one image and one set of base colours.
  int tableSize = 0;
  if (withPlain)
    for (; tableSize < (int)plain.palette.size(); ++tableSize) table[tableSize] = tableSize;
  for (int g = 0; g < 3; ++g)
    for (int j = 0; j < 4; ++j) rec.groupKeys[g][j] = -1;
  for (int g = 0; g < n; ++g) {
    // Marks belong to one group, while the table carries over, so a later group can use the copies
    // an earlier one added.
    bool marked[4] = {false, false, false, false};
    int next = 0;
    for (size_t i = 0; i < rec.buttons.size(); ++i) {
      if (rec.buttons[i].group != g + 1) continue;
      for (int key : keys[i]) {
        bool have = false;
        for (int j = 0; j < 4; ++j) have |= rec.groupKeys[g][j] == key;
        if (have) continue;
        int slot = -1;
        if (withPlain) {
          // With two plain entries and two keys of plain index 1, the first key takes slot 1. The
          // second finds it marked and appends slot 2, leaving the table as 0, 1, 1.
          for (int j = 0; j < tableSize && slot < 0; ++j)
            if (table[j] == PlainPart(key) && !marked[j]) slot = j;
          if (slot < 0) {
            if (tableSize == 4) return StepResult::kDropped;  // the search rules this out
            table[tableSize] = PlainPart(key);
            slot = tableSize++;
          }
          marked[slot] = true;
        } else {
          if (next == 4) return StepResult::kDropped;
          // Without the plain index a slot has no fixed meaning, so keys take slots in the order
          // they are met.
          slot = next++;
        }
        rec.groupKeys[g][slot] = key;
      }
    }
  }

  // Slot 0 is what a highlighted button shows where it has nothing to show: give it a
  // transparent combination.
  const CcImage& sel = rec.images[kSelectedImage];
  const CcImage& act = rec.images[kActivatedImage];
  int transparentKey = (FirstTransparentIndex(plain) << 16) | (FirstTransparentIndex(sel) << 8) |
                       FirstTransparentIndex(act);
  for (int g = 0; g < n; ++g) {
    int* slots = rec.groupKeys[g];
    for (int j = 0; j < 4; ++j) {
      int key = slots[j];
      // A slot is clear when unused or when its combination is transparent in all three images.
      bool clear = key == -1 || (TransparentEntry(plain, PlainPart(key)) &&
                                 TransparentEntry(sel, SelectedPart(key)) &&
                                 TransparentEntry(act, ActivatedPart(key)));
      if (!clear) continue;
      // The first clear slot trades places with slot 0, keeping the key that was there. Visible
      // keys A, B and two unused slots become transparent, B, A, unused. A group with four visible
      // combinations stays as it is.
      if (j > 0) {
        if (slots[j] == -1) slots[j] = transparentKey;
        int t = slots[0];
        slots[0] = slots[j];
        slots[j] = t;
      }
      break;
    }
  }
  rec.groupCount = n;
  return StepResult::kOk;
}

StepResult CombineMenuImages(CcMenuRecord& rec) {
  const CcImage& plain = rec.images[kPlainImage];
  int w = plain.width, h = plain.height;
  // Detection has to come first, because names, navigation and the colour groups are worked out
  // from the button list.
  if (rec.autoDetect) {
    StepResult r = DetectButtons(rec);
    if (r != StepResult::kOk) return r;
  }
  DefaultButtonNames(rec);
  AutoNavigate(rec);

  // 0xFF marks a pixel no button has claimed; slot numbers are 0 to 3.
  std::vector<uint8_t> merged((size_t)w * h, 0xFF);
  bool withPlain = true;
  if (!rec.buttons.empty()) {
    bool assigned = false;
    // The first round tells apart pixels that differ in the plain image alone. The second ignores
    // that image, which can bring a button with too many combinations down to four. Within a round
    // the smallest group count that fits is kept.
    for (int mode = 0; mode < 2 && !assigned; ++mode) {
      withPlain = mode == 0;
      std::vector<std::vector<int>> keys;
      StepResult r = CollectButtonKeys(rec, withPlain, keys);
      // A button with too many keys is not the end here: the group loop is skipped and the next
      // round gets its chance.
      if (r == StepResult::kFatal) return r;
      for (int n = 1; n <= 3 && r == StepResult::kOk && !assigned; ++n)
        assigned = AssignColourGroups(rec, n, withPlain, keys) == StepResult::kOk;
    }
    if (!assigned) {
      LogPrintf(stderr, "Lorim - no button info detected\n");
      return StepResult::kDropped;
    }
    for (const CcButton& b : rec.buttons) {
      if (b.EmptyRect()) continue;
      const int* slots = rec.groupKeys[b.group - 1];
      for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
          int key = ColourKey(rec, x, y, withPlain);
          int j = 0;
          while (j < 4 && slots[j] != key) ++j;
          // The keys were collected from these same rectangles, so a key missing from the group's
          // slots means inconsistent data.
          if (j == 4) {
            LogPrintf(stderr, "Lorim - button info corrupted (1)\n");
            return StepResult::kFatal;
          }
          uint8_t& m = merged[(size_t)y * w + x];
          // Overlapping buttons must agree on a shared pixel, since the merged image has room for
          // one slot number there.
          if (m != 0xFF && m != j) {
            LogPrintf(stderr, "Lorim - button info corrupted (2)\n");
            return StepResult::kDropped;
          }
          m = (uint8_t)j;
        }
    }
  }

  // Marks a base colour as unused; the search for a free entry below recognises it by zero alpha
  // and red 255.
  const CcColour freeMarker = {255, 255, 255, 0};
  for (CcColour& c : rec.baseColours) c = freeMarker;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Button pixels set their base colours first because the groups have fixed their slots.
      // Pixels outside can then take whatever slot suits.
      uint8_t m = merged[(size_t)y * w + x];
      if (m != 0xFF) rec.baseColours[m] = plain.ColourAt(x, y);
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t& m = merged[(size_t)y * w + x];
      if (m != 0xFF) continue;
      const CcColour& c = plain.ColourAt(x, y);
      // A pixel outside the buttons reuses a matching base colour or claims a free one. If buttons
      // occupy two slots, two more colours fit outside and a third drops the record.
      int j = 0;
      while (j < 4 && !(rec.baseColours[j] == c)) ++j;
      if (j == 4) {
        j = 0;
        while (j < 4 && !(rec.baseColours[j].a == 0 && rec.baseColours[j].r == 255)) ++j;
        if (j == 4) {
          LogPrintf(stderr, "Lorim - button info corrupted (2)\n");
          return StepResult::kDropped;
        }
        rec.baseColours[j] = c;
      }
      m = (uint8_t)j;
    }

  int xmin = w, xmax = -1, ymin = h, ymax = -1;
  const CcImage& sel = rec.images[kSelectedImage];
  const CcImage& act = rec.images[kActivatedImage];
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // All three images count, since a highlight may show where the plain image is transparent.
      if (!plain.ColourAt(x, y).Visible() && !sel.ColourAt(x, y).Visible() &&
          !act.ColourAt(x, y).Visible())
        continue;
      if (x < xmin) xmin = x;
      if (x > xmax) xmax = x;
      if (y < ymin) ymin = y;
      if (y > ymax) ymax = y;
    }
  // Nothing is visible, so there is no area to shrink to and the whole frame is kept.
  if (xmax < 0) {
    rec.cropX = rec.cropY = 0;
    rec.cropWidth = w;
    rec.cropHeight = h;
    rec.merged.swap(merged);
    return StepResult::kOk;
  }
  // Visible columns 5 to 10 give a start of 4 and a width of 8, covering 4 to 11. Rounding
  // outwards stays inside the frame because preparation admits even sizes only.
  rec.cropX = xmin & ~1;
  rec.cropWidth = (xmax - rec.cropX + 2) & ~1;
  rec.cropY = ymin & ~1;
  rec.cropHeight = (ymax - rec.cropY + 2) & ~1;
  rec.merged.assign((size_t)rec.cropWidth * rec.cropHeight, 0);
  for (int y = 0; y < rec.cropHeight; ++y)
    memcpy(&rec.merged[(size_t)y * rec.cropWidth], &merged[(size_t)(rec.cropY + y) * w + rec.cropX],
           (size_t)rec.cropWidth);
  return StepResult::kOk;
}

StepResult PrepareMenuRecord(CcMenuRecord& rec) {
  // The order decides the palette numbering, with plain colours first, and also which image sets
  // the reference size.
  static const CcImageSlot kOrder[3] = {kPlainImage, kSelectedImage, kActivatedImage};
  for (CcImageSlot s : kOrder)
    for (const CcColour& c : rec.images[s].palette)
      if (PaletteIndex(rec, c) < 0) {
        LogPrintf(stderr, "Lorim - more than %d colours in the menu images\n", kSubpicturePaletteSize);
        return StepResult::kDropped;
      }
  const CcImage* ref = nullptr;
  for (CcImageSlot s : kOrder)
    if (!ref && rec.images[s].HasPixels()) ref = &rec.images[s];
  if (!ref) return StepResult::kDropped;
  int w = (ref->width + 1) & ~1, h = (ref->height + 1) & ~1;
  int refW = ref->width, refH = ref->height;
  for (CcImageSlot s : kOrder) {
    CcImage& im = rec.images[s];
    // An absent image becomes a full frame of index 0 with a one-entry palette, so later steps can
    // read all three images alike.
    if (!im.HasPixels()) {
      im.palette.assign(1, CcColour());
      im.width = w;
      im.height = h;
      im.pixels.assign((size_t)w * h, 0);
    } else if (im.width != refW || im.height != refH) {
      return StepResult::kDropped;
    }
  }
  // The reference itself may be odd-sized only when built in memory; the stream refuses it.
  if (refW != w || refH != h) return StepResult::kDropped;
  return CombineMenuImages(rec);
}

StepResult NextMenuRecord(std::deque<CcMenuRecordPtr>& records, bool ptsKnown, uint32_t firstPts,
                          CcMenuRecordPtr& next) {
  next.reset();
  while (!records.empty()) {
    CcMenuRecordPtr rec = std::move(records.front());
    records.pop_front();
    // The shift happens as the record is taken, so a record taken before the PTS is known is not
    // moved here.
    if (ptsKnown && firstPts > 0) rec->start += firstPts;
    StepResult r = PrepareMenuRecord(*rec);
    // A fatal record has already left the list, and next stays empty.
    if (r == StepResult::kFatal) return r;
    if (r == StepResult::kOk) {
      next = std::move(rec);
      return StepResult::kOk;
    }
  }
  return StepResult::kOk;
}
