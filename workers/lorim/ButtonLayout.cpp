/*
 * Finds menu buttons in the highlight images and links them for navigation. DetectButtons marks
 * the pixels visible in the selected or activated image, grows a rectangle around each cluster and
 * assigns the rectangles to buttons in reading order. DefaultButtonNames has to run before
 * AutoNavigate, because the links that one fills in are button names. ButtonDirection serves both
 * the ordering and the neighbour search, with angles running clockwise from 0 for up; button
 * rectangles exclude x1 and y1.
 */
#include "ButtonLayout.h"

#include <math.h>
#include <stdlib.h>

#include <vector>

#include "LogLine.h"

namespace {

// The angle part of a direction along one axis: 0 when the cross ranges overlap.
void CrossAxis(int aLo, int aHi, int bLo, int bHi, int gap, int& t, int& distance) {
  if (bHi > aLo && bLo < aHi) {
    t = 0;
    distance = gap;
    return;
  }
  // f is the signed offset when b lies before a, g when it lies after, and the smaller magnitude
  // picks the one that applies. With a at 100..200, b at 250..300 and a gap of 99, f is 199 and g
  // is 51, so t becomes 27 degrees and distance 112.
  int f = bHi - aLo - 1;
  int g = bLo - aHi + 1;
  int off = abs(g) < abs(f) ? g : f;
  double along = (double)gap + 1.0;
  double deg = atan((double)abs(off) / along) * (180.0 / 3.14159265358979323846);
  t = (int)deg;
  if (off < 0) t = -t;
  distance = (int)sqrt((double)off * off + along * along);
}

// Marked pixels of a mask, counted over any rectangle in constant time.
class CMaskCounter {
 public:
  CMaskCounter(const std::vector<uint8_t>& mask, int w, int h) : m_w(w), m_h(h) { Rebuild(mask); }

  void Rebuild(const std::vector<uint8_t>& mask) {
    m_sum.assign((size_t)(m_w + 1) * (m_h + 1), 0);
    for (int y = 0; y < m_h; ++y) {
      int row = 0;
      for (int x = 0; x < m_w; ++x) {
        row += mask[(size_t)y * m_w + x] ? 1 : 0;
        // Each entry holds the number of marked pixels above and to the left of it; the extra zero
        // row and column spare Any a special case at the border.
        At(x + 1, y + 1) = At(x + 1, y) + row;
      }
    }
  }

  // Whether any pixel of columns x0..x1, rows y0..y1 (inclusive, clipped) is marked.
  bool Any(int x0, int y0, int x1, int y1) const {
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 >= m_w) x1 = m_w - 1;
    if (y1 >= m_h) y1 = m_h - 1;
    if (x0 > x1 || y0 > y1) return false;
    return Get(x1 + 1, y1 + 1) - Get(x0, y1 + 1) - Get(x1 + 1, y0) + Get(x0, y0) > 0;
  }

 private:
  int& At(int x, int y) { return m_sum[(size_t)y * (m_w + 1) + x]; }
  int Get(int x, int y) const { return m_sum[(size_t)y * (m_w + 1) + x]; }
  int m_w, m_h;
  std::vector<int> m_sum;
};

struct Rect {
  int left, top, right, bottom;  // inclusive while growing
};

// Grows a rectangle across gaps of up to `gap` pixels until no edge moves.
void Grow(const CMaskCounter& mask, int w, int h, int gap, Rect& r) {
  bool grew = true;
  while (grew) {
    grew = false;
    // The probed strip lies i pixels out and reaches i further at both ends, so diagonal
    // neighbours count. After a hit the search restarts from the new edge: with gap 2 and right
    // edge 10, a pixel in column 12 moves the edge to 12, and column 13 is probed next.
    for (int i = 1; i <= gap && r.left - i >= 0; ++i)
      if (mask.Any(r.left - i, r.top - i, r.left - i, r.bottom + i)) {
        r.left -= i;
        grew = true;
        i = 0;
      }
    for (int i = 1; i <= gap && r.right + i < w; ++i)
      if (mask.Any(r.right + i, r.top - i, r.right + i, r.bottom + i)) {
        r.right += i;
        grew = true;
        i = 0;
      }
    for (int i = 1; i <= gap && r.top - i >= 0; ++i)
      if (mask.Any(r.left - i, r.top - i, r.right + i, r.top - i)) {
        r.top -= i;
        grew = true;
        i = 0;
      }
    for (int i = 1; i <= gap && r.bottom + i < h; ++i)
      if (mask.Any(r.left - i, r.bottom + i, r.right + i, r.bottom + i)) {
        r.bottom += i;
        grew = true;
        i = 0;
      }
  }
}

CcButton AsButton(const Rect& r) {
  CcButton b;
  b.x0 = r.left;
  b.x1 = r.right + 1;
  b.y0 = r.top;
  b.y1 = r.bottom + 1;
  return b;
}

}  // namespace

ButtonDirectionResult ButtonDirection(const CcButton& a, const CcButton& b) {
  ButtonDirectionResult res;
  int t = 0, distance = 0;
  if (b.y1 <= a.y0) {
    CrossAxis(a.x0, a.x1, b.x0, b.x1, a.y0 - b.y1, t, distance);
    res.angle = t;
  } else if (b.y0 >= a.y1) {
    CrossAxis(a.x0, a.x1, b.x0, b.x1, b.y0 - a.y1, t, distance);
    res.angle = 180 - t;
  } else if (b.x1 <= a.x0) {
    // The rows of a and b overlap here, since the two tests above failed, so CrossAxis gives t = 0
    // and the angle is exactly 270; the branch for the right likewise gives 90.
    CrossAxis(a.y0, a.y1, b.y0, b.y1, a.x0 - b.x1, t, distance);
    res.angle = 270 - t;
  } else if (b.x0 >= a.x1) {
    CrossAxis(a.y0, a.y1, b.y0, b.y1, b.x0 - a.x1, t, distance);
    res.angle = 90 + t;
  } else {
    return res;
  }
  res.found = true;
  res.distance = distance;
  return res;
}

StepResult DetectButtons(CcMenuRecord& rec) {
  const CcImage& sel = rec.images[kSelectedImage];
  const CcImage& act = rec.images[kActivatedImage];
  int w = rec.images[kPlainImage].width, h = rec.images[kPlainImage].height;
  std::vector<uint8_t> mask((size_t)w * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      mask[(size_t)y * w + x] = sel.ColourAt(x, y).Visible() || act.ColourAt(x, y).Visible();
  if (rec.detectionGap == 0) rec.detectionGap = 1;
  // A gap wider than the frame reaches no further than the frame does.
  int gap = rec.detectionGap > w + h ? w + h : rec.detectionGap;

  CMaskCounter counter(mask, w, h);
  std::vector<CcButton> found;
  // Found rectangles go to the buttons that still wait for one, then to new buttons.
  size_t waiting = 0;
  for (const CcButton& b : rec.buttons)
    if (b.x0 < 0 && !b.autoFlag) ++waiting;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!mask[(size_t)y * w + x]) continue;
      Rect r = {x, y, x, y};
      Grow(counter, w, h, gap, r);
      // The top is rounded down and the exclusive bottom up to even rows: rows 5..8 become 4..9,
      // giving y0 = 4 and y1 = 10.
      r.top &= ~1;
      int below = (r.bottom + 2) & ~1;
      r.bottom = below - 1;
      // Clearing the rectangle keeps the scan from starting a second button in it; the counter is
      // rebuilt below so that Grow no longer sees these pixels either.
      for (int yy = r.top; yy <= r.bottom && yy < h; ++yy)
        for (int xx = r.left; xx <= r.right; ++xx) mask[(size_t)yy * w + xx] = 0;
      found.push_back(AsButton(r));
      // The first test keeps the unsigned subtraction from wrapping. With 10 buttons, 3 of them
      // waiting, and 5 rectangles found, 12 buttons are needed. rec.buttons is still unchanged
      // when the menu is dropped.
      if (found.size() > waiting && rec.buttons.size() + (found.size() - waiting) > (size_t)kMaxMenuButtons) {
        LogPrintf(stderr, "Lorim - more than %d buttons detected\n", kMaxMenuButtons);
        return StepResult::kDropped;
      }
      counter.Rebuild(mask);
    }
  }

  while (!found.empty()) {
    size_t choice = 0;
    for (size_t i = 1; i < found.size(); ++i) {
      const CcButton& c = found[choice];
      const CcButton& f = found[i];
      bool better = rec.detectionOrderLeft ? (f.x0 < c.x0 || (f.x0 == c.x0 && f.y0 < c.y0))
                                           : (f.y0 < c.y0 || (f.y0 == c.y0 && f.x0 < c.x0));
      if (better) choice = i;
    }
    // A button directly left of the choice, or directly above it in left-first order, goes before
    // it. In top-first order a button at x 300, y 100..150 thus yields to one at x 100, y
    // 104..154, although that one starts lower.
    int wanted = rec.detectionOrderLeft ? 0 : 270;
    for (size_t i = 0; i < found.size(); ++i) {
      if (i == choice) continue;
      ButtonDirectionResult d = ButtonDirection(found[choice], found[i]);
      if (d.found && d.angle == wanted) choice = i;
    }
    CcButton* target = nullptr;
    for (CcButton& b : rec.buttons)
      if (b.x0 < 0 && !b.autoFlag) {
        target = &b;
        break;
      }
    if (!target) {
      rec.buttons.emplace_back();
      target = &rec.buttons.back();
    }
    target->x0 = found[choice].x0;
    target->y0 = found[choice].y0;
    target->x1 = found[choice].x1;
    target->y1 = found[choice].y1;
    found.erase(found.begin() + (ptrdiff_t)choice);
  }
  return StepResult::kOk;
}

void DefaultButtonNames(CcMenuRecord& rec) {
  for (size_t i = 0; i < rec.buttons.size(); ++i)
    if (rec.buttons[i].name.empty()) rec.buttons[i].name = std::to_string(i + 1);
}

std::string FindNeighbour(const CcMenuRecord& rec, size_t from, int target) {
  const CcButton& a = rec.buttons[from];
  int bestDiff = 0, bestDistance = 0;
  const CcButton* best = nullptr;
  for (size_t i = 0; i < rec.buttons.size(); ++i) {
    const CcButton& b = rec.buttons[i];
    if (i == from || b.autoFlag) continue;
    ButtonDirectionResult d = ButtonDirection(a, b);
    if (!d.found) continue;
    int diff = abs(d.angle - target);
    if (diff >= 90) continue;
    // The smaller angle difference wins, then the shorter distance, then the earlier button in the
    // list. Without a candidate the button's own name is returned, so it links to itself.
    if (!best || diff < bestDiff || (diff == bestDiff && d.distance < bestDistance)) {
      best = &b;
      bestDiff = diff;
      bestDistance = d.distance;
    }
  }
  return best ? best->name : a.name;
}

void AutoNavigate(CcMenuRecord& rec) {
  for (size_t i = 0; i < rec.buttons.size(); ++i) {
    CcButton& b = rec.buttons[i];
    if (b.autoFlag) continue;  // an automatic button carries no neighbours
    if (b.up.empty()) b.up = FindNeighbour(rec, i, 0);
    if (b.down.empty()) b.down = FindNeighbour(rec, i, 180);
    if (b.left.empty()) b.left = FindNeighbour(rec, i, 270);
    if (b.right.empty()) b.right = FindNeighbour(rec, i, 90);
  }
}
