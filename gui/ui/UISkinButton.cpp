/*
 * Loads a button's strip of state images and maps its states to frames; the old list is destroyed
 * after the new one has loaded, so a failed reload keeps it.
 */
#include "UISkinButton.h"

#include "Nollex.h"

UISkinButton::~UISkinButton() {
  if (images_) ImageList_Destroy(images_);
}

bool UISkinButton::InitImageList(COLORREF mask, const std::wstring& path, int frameWidth) {
  HIMAGELIST list = ImageList_LoadImageW(nullptr, path.c_str(), frameWidth, 1, mask == 0xFFFFFFFF ? CLR_NONE : mask,
                                         IMAGE_BITMAP, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (!list) {
    LogMsgW(L"UISkinButton::InitImageList - failed, %d\n", int(GetLastError()));
    return false;
  }
  if (images_) ImageList_Destroy(images_);
  images_ = list;
  ResizeToImage();
  // Frames of the strip: normal, hover, pressed, disabled (then the same checked).
  const int kFrames[8] = {0, 2, 1, 3, 4, 6, 5, 7};
  // Other flags leave the table as it was, -1 at first. State kPressed (1) maps to frame 2.
  int used = (flags_ & kHover) ? 4 : KeepsChecked() ? 8 : 0;
  for (int i = 0; i < used; ++i) index_[i] = kFrames[i];
  return true;
}
