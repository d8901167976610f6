// The placement handler of a form that reopens where it was last closed: on WM_CREATE
// it moves the window to the stored rectangle (when there is one), on WM_DESTROY it
// stores the window's rectangle. It never marks a message handled.
//
//   UIKeepPlacement placement{WindowPlacementStore::Of<CAboutForm>(), kFormId};
//   ... UI_CHAIN_MSG_MAP_MEMBER(placement) in the map
#pragma once

#include "WindowPlacementStore.h"

class UIKeepPlacement {
 public:
  UIKeepPlacement(WindowPlacementStore& store, uint32_t key) : store_(store), key_(key) {}

  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT&, DWORD mapId = 0) {
    if (mapId != 0) return false;
    RECT r;
    if (msg == WM_CREATE && store_.Find(key_, r)) MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    if (msg == WM_DESTROY && GetWindowRect(hwnd, &r)) store_.Store(key_, r);
    return false;
  }

 private:
  WindowPlacementStore& store_;
  uint32_t key_;
};
