/*
 * Keeps one page's buttons in an owning list and works out how a remote control steps between
 * them. Each button carries an id, unique across pages and used for lookup and selection, and a
 * number, which the Up, Down, Left and Right links refer to. Deleting buttons renumbers the rest
 * and translates their links; ComputeNavigation instead rebuilds the links from the rectangles.
 * Arranging therefore sorts first, then places the buttons and computes the navigation last.
 */
#include "MenuButtonList.h"

#include <cmath>

#include "DibBitmap.h"
#include "Nollex.h"
#include "ProjectProperties.h"

namespace {

// One counter for the whole program, so button ids stay unique across pages.
int32_t g_nextButtonId = 1;

// IntersectRect reports FALSE for an empty overlap, so buttons that only share an edge do not
// intersect: one ending at x = 100 and one starting at x = 100 may stand side by side.
bool Intersect(const RECT& a, const RECT& b) {
  RECT out;
  return IntersectRect(&out, &a, &b) != FALSE;
}

// Unset positions (the int64 minimum) sort last.
bool PlaysAfter(const MediaPosition& a, const MediaPosition& b) {
  // Seen as unsigned, the int64 minimum becomes 2^63, which is greater than every non-negative
  // time. A signed comparison would put unset positions first.
  return uint64_t(a.time) > uint64_t(b.time);
}

}  // namespace

int32_t CMenuButtonList::PeekNextButtonId() {
  return g_nextButtonId;
}

CMenuButton* CMenuButtonList::FindButton(int32_t id) const {
  for (const auto& b : buttons_)
    if (b->Id() == id) return b.get();
  return nullptr;
}

CMenuButton* CMenuButtonList::FindButtonByNumber(int32_t number) const {
  for (const auto& b : buttons_)
    if (b->Number() == number) return b.get();
  return nullptr;
}

int32_t CMenuButtonList::HitTest(const RECT& frame, POINT point) const {
  for (const auto& b : buttons_) {
    RECT r;
    b->GetPixelRect(frame, r);
    // PtInRect leaves out the right and bottom edges. Where buttons overlap, the first in list
    // order gets the hit.
    if (PtInRect(&r, point)) return b->Id();
  }
  return -1;
}

bool CMenuButtonList::GetSelectedRect(const RECT& frame, RECT& out) const {
  CMenuButton* b = FindButton(selected);
  // Without a selected button, out stays untouched.
  if (!b) return false;
  b->GetPixelRect(frame, out);
  return true;
}

bool CMenuButtonList::CanPlaceButton(const RECT& frame, const RECT& rect, int32_t ignoredId) const {
  RECT joined;
  // The union equals the frame as long as rect sticks out on no side; one pixel beyond an edge
  // makes it larger and the place is refused.
  UnionRect(&joined, &frame, &rect);
  if (!EqualRect(&joined, &frame)) return false;
  for (const auto& b : buttons_) {
    // A button being moved must not collide with its own present place, so its id is passed as
    // ignoredId.
    if (b->Id() == ignoredId) continue;
    RECT r;
    b->GetPixelRect(frame, r);
    if (Intersect(r, rect)) return false;
  }
  return true;
}

void CMenuButtonList::SelectButton(int32_t id) {
  // State 2 marks the selected button and 1 an unselected one. The old button is reset before the
  // new one is set, so selecting the same id again still ends with state 2. An id without a
  // button, such as -1, just clears the old state.
  if (CMenuButton* old = FindButton(selected)) old->state = 1;
  selected = id;
  if (CMenuButton* now = FindButton(id)) now->state = 2;
}

void CMenuButtonList::SetButtonColors(COLORREF selection, COLORREF activation) {
  selectionColor = selection;
  activationColor = activation;
  for (auto& b : buttons_) {
    b->selectionColor = selection;
    b->activationColor = activation;
  }
}

// Takes ownership and gives the button the page's colours of this moment. The returned pointer
// stays valid until the button is deleted, because sorting moves the owning pointers and not the
// buttons.
CMenuButton* CMenuButtonList::Append(std::unique_ptr<CMenuButton> button) {
  button->selectionColor = selectionColor;
  button->activationColor = activationColor;
  buttons_.push_back(std::move(button));
  return buttons_.back().get();
}

CMenuButton* CMenuButtonList::NewButton(int32_t refAsset) {
  if (buttons_.size() >= size_t(CMenuButton::kMaxButtons)) {
    LogMsgW(L"CMenuButtonList::NewButton - a page holds at most %d buttons\n", CMenuButton::kMaxButtons);
    return nullptr;
  }
  // The id is drawn only after the limit check, so a refused call uses none up. With dense numbers
  // 0 to n-1, the list size is the next number.
  int32_t id = g_nextButtonId++;
  return Append(std::make_unique<CMenuButton>(id, refAsset, int32_t(buttons_.size())));
}

CMenuButton* CMenuButtonList::AddButton(int32_t refAsset, int32_t id, int32_t number) {
  if (buttons_.size() >= size_t(CMenuButton::kMaxButtons) || number < 0 || number >= CMenuButton::kMaxButtons ||
      FindButtonByNumber(number)) {
    LogMsgW(L"CMenuButtonList::AddButton - button %d with number %d refused\n", id, number);
    return nullptr;
  }
  // Keeps later new buttons clear of ids from the file: with the counter at 12, a button read with
  // id 57 makes the next new id 58. INT32_MAX is left out because adding 1 to it would overflow.
  if (id >= g_nextButtonId && id < INT32_MAX) g_nextButtonId = id + 1;
  return Append(std::make_unique<CMenuButton>(id, refAsset, number));
}

bool CMenuButtonList::DeleteButton(int32_t id) {
  int32_t before = -1;
  for (auto it = buttons_.begin(); it != buttons_.end(); ++it) {
    if ((*it)->Id() != id) {
      before = (*it)->Id();
      continue;
    }
    buttons_.erase(it);
    // An existing selection moves to the button in front of the deleted one, or to -1 when the
    // first button went.
    if (selected != -1) selected = before;
    Renumber();
    return true;
  }
  return false;
}

// Links are translated once after the loop, when the final positions are known. An existing
// selection moves to the nearest kept button in front of the last one removed, or to -1 if there
// is none.
void CMenuButtonList::RemoveButtonsForAsset(int32_t assetId) {
  int32_t lastKept = -1;
  bool removed = false;
  for (auto it = buttons_.begin(); it != buttons_.end();) {
    if ((*it)->refAsset != assetId) {
      lastKept = (*it)->Id();
      ++it;
      continue;
    }
    it = buttons_.erase(it);
    removed = true;
    if (selected != -1) selected = lastKept;
  }
  if (removed) Renumber();
}

void CMenuButtonList::DeleteAll() {
  selected = -1;
  buttons_.clear();
}

void CMenuButtonList::GetButtonIds(std::vector<int32_t>& ids) const {
  ids.clear();
  for (const auto& b : buttons_) ids.push_back(b->Id());
}

MediaPosition CMenuButtonList::GetLastPlayPos() const {
  MediaPosition best;
  best.time = 0;
  best.frame = -1;
  for (const auto& b : buttons_) {
    if (b->playPos.time > best.time) best = b->playPos;  // unset (int64 minimum) never wins
  }
  return best;
}

void CMenuButtonList::Renumber() {
  // Maps each old number to its new list position. It must be complete before the second loop
  // overwrites the numbers. Buttons 0, 2 and 5 become 0, 1 and 2: a link to 5 turns into 2, and a
  // link to the missing 1 turns into the button's own number.
  int32_t table[CMenuButton::kMaxButtons];
  for (int32_t& entry : table) entry = -1;
  int32_t p = 0;
  for (const auto& b : buttons_) {
    int32_t n = b->Number();
    if (n >= 0 && n < CMenuButton::kMaxButtons && table[n] == -1) table[n] = p;
    ++p;
  }
  auto map = [&](int32_t link, int32_t own) {
    if (link < 0 || link >= CMenuButton::kMaxButtons || table[link] == -1) return own;
    return table[link];
  };
  p = 0;
  for (auto& b : buttons_) {
    // Numbers become list positions; a number that was out of range or a duplicate has
    // no entry and its links fall back to the button itself.
    int32_t own = p++;
    b->SetNumber(own);
    b->up = map(b->up, own);
    b->down = map(b->down, own);
    b->left = map(b->left, own);
    b->right = map(b->right, own);
  }
}

void CMenuButtonList::ComputeNavigation() {
  // Distances are measured in a fixed square frame, so the links do not depend on the pixel size
  // the page is drawn at.
  static const RECT kVirtualFrame = {0, 0, 1000, 1000};
  const double kMaxAngle = 1.047172;
  struct Centre {
    CMenuButton* button;
    int cx, cy;
  };
  std::vector<Centre> centres;
  for (auto& b : buttons_) {
    RECT r;
    b->GetPixelRect(kVirtualFrame, r);
    centres.push_back({b.get(), int(r.left + r.right) / 2, int(r.top + r.bottom) / 2});
  }
  for (const Centre& B : centres) {
    int32_t own = B.button->Number();
    // A direction in which no other button qualifies leads back to the button itself.
    int32_t links[4] = {own, own, own, own};  // up, down, left, right
    float best[4] = {100000.0f, 100000.0f, 100000.0f, 100000.0f};
    for (const Centre& C : centres) {
      if (C.button->Id() == B.button->Id()) continue;
      int dx = C.cx - B.cx;
      int dy = C.cy - B.cy;
      float dist = float(std::sqrt(double(dx * dx + dy * dy)));
      auto consider = [&](int slot, double angle) {
        if (angle > kMaxAngle) return;
        float cost = float(angle + dist);
        // The strict comparison keeps the earlier button in list order when two cost the same.
        if (cost < best[slot]) {
          best[slot] = cost;
          links[slot] = C.button->Number();
        }
      };
      // y grows downwards, so a negative dy means up. A diagonal neighbour is considered for a
      // vertical and a horizontal slot; a zero difference rules out that axis and would also
      // divide by zero.
      if (dy != 0) {
        double angle = std::atan(std::fabs(double(dx / dy)));
        consider(dy < 0 ? 0 : 1, angle);
      }
      if (dx != 0) {
        double angle = std::atan(std::fabs(double(dy / dx)));
        consider(dx < 0 ? 2 : 3, angle);
      }
    }
    B.button->up = links[0];
    B.button->down = links[1];
    B.button->left = links[2];
    B.button->right = links[3];
  }
}

bool CMenuButtonList::ArrangeButtons(SIZE frame, SIZE button) {
  if (frame.cx <= 0 || frame.cy <= 0 || button.cx <= 0 || button.cy <= 0) {
    LogMsgW(L"CMenuButtonList::ArrangeButtons - no layout for a frame of %dx%d and buttons of %dx%d\n",
            int(frame.cx), int(frame.cy), int(button.cx), int(button.cy));
    return false;
  }
  // Stable insertion: each button goes before the first sorted one that plays strictly later.
  std::list<std::unique_ptr<CMenuButton>> sorted;
  for (auto& b : buttons_) {
    auto at = sorted.begin();
    while (at != sorted.end() && !PlaysAfter((*at)->playPos, b->playPos)) ++at;
    // Moving leaves empty pointers behind in buttons_, so the list must not be used until sorted
    // replaces it.
    sorted.insert(at, std::move(b));
  }
  buttons_ = std::move(sorted);

  const float kMargin = 0.06f;
  int W = frame.cx, H = frame.cy, w = button.cx, h = button.cy;
  // Worked example: a frame 720 wide has a margin of 43. With buttons 120 wide, the gap is (720 -
  // 86 - 480) / 3 = 51, so the columns start at 43, 214, 385 and 556.
  int mx = int(double(W) * double(kMargin) + 0.5);
  int my = int(double(H) * double(kMargin) + 0.5);
  int gx = (W - 2 * mx - kArrangeColumns * w) / (kArrangeColumns - 1);
  int gy = (H - 2 * my - kArrangeRows * h) / (kArrangeRows - 1);
  RECT whole = {0, 0, W, H};
  int i = 0;
  for (auto& b : buttons_) {
    // Rows fill from left to right: button 5 goes to column 1 of row 1, both counted from 0.
    int c = i % kArrangeColumns;
    int r = i / kArrangeColumns;
    ++i;
    RECT rect;
    rect.left = mx + c * (w + gx);
    rect.top = my + r * (h + gy);
    rect.right = rect.left + w;
    rect.bottom = rect.top + h;
    b->SetPixelRect(whole, rect);
  }
  ComputeNavigation();
  return true;
}

bool CMenuButtonList::ArrangeButtons() {
  CProjectProperties& project = CProjectProperties::Instance();
  return ArrangeButtons(project.GetMenuFrameSize(), project.GetClipItemSize());
}

void CMenuButtonList::DrawButtons(CDibBitmap& target) const {
  for (const auto& b : buttons_) b->Draw(target);
}

void CMenuButtonList::DrawHighlights(CDibBitmap& target) const {
  for (const auto& b : buttons_) b->DrawHighlight(target);
}
