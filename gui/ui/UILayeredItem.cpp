/*
 * Cuts a bitmap file into equal frames and draws the one that current selects, at a position the
 * caller sets.
 */
#include "UILayeredItem.h"

#include "DibBitmap.h"
#include "Nollex.h"

UILayeredItem::~UILayeredItem() {
  if (list_) ImageList_Destroy(list_);
}

bool UILayeredItem::Init(const wchar_t* path, int stateCount) {
  CDibBitmap probe;
  if (!probe.LoadFromFile(path)) {
    LogMsgW(L"UILayeredItem::Init - failed to load '%s'\n", path);
    return false;
  }
  // Guards the division below; an earlier strip stays in use.
  if (stateCount < 1) return false;
  // A strip 64 wide with 4 states gives frames of 16.
  frameWidth = probe.Width() / stateCount;
  frameHeight = probe.Height();
  states = stateCount;
  if (list_) ImageList_Destroy(list_);
  list_ = ImageList_LoadImageW(nullptr, path, frameWidth, 1, CLR_NONE, IMAGE_BITMAP,
                               LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  // The former list is already destroyed, so Draw now paints nothing.
  if (!list_) {
    LogMsgW(L"UILayeredItem::Init - failed, %d\n", int(GetLastError()));
    return false;
  }
  return true;
}

void UILayeredItem::Draw(HDC dc) const {
  if (!list_ || current < 0 || current >= states) return;
  ImageList_Draw(list_, current, dc, x, y, ILD_NORMAL);
}

bool UILayeredItem::HitTest(POINT point) const {
  return point.x >= x && point.x <= x + frameWidth && point.y >= y && point.y <= y + frameHeight;
}
