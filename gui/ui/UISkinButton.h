// The image part of a skinned button: the strip of state images (an image list) cut
// from one skin bitmap, and which image stands for which state.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

class UISkinButton {
 public:
  // Behaviour flags of a button; the skin's button type chooses one.
  enum Flags : uint32_t { kHover = 0x01, kSticky = 0x02, kRadio = 0x04, kCheck = 0x08, kGroup = 0x10 };
  // The state image table: four unchecked states, then the same four checked.
  enum State { kNormal = 0, kPressed = 1, kHoverState = 2, kDisabled = 3, kCheckedBase = 4 };

  explicit UISkinButton(uint32_t flags) : flags_(flags) {}
  virtual ~UISkinButton();
  UISkinButton(const UISkinButton&) = delete;
  UISkinButton& operator=(const UISkinButton&) = delete;

  // Loads the strip with frames frameWidth wide; mask 0xFFFFFFFF for none. Fills the
  // state table; false (logged) when the list cannot be made.
  bool InitImageList(COLORREF mask, const std::wstring& path, int frameWidth);

  uint32_t Flags() const { return flags_; }
  HIMAGELIST Images() const { return images_; }
  int ImageFor(int state) const { return index_[state]; }
  bool KeepsChecked() const { return flags_ & (kSticky | kRadio | kCheck); }

 protected:
  virtual bool ResizeToImage() = 0;

  uint32_t flags_;
  HIMAGELIST images_ = nullptr;
  int index_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
