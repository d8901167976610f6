/*
 * Looks up a remembered rectangle by key, leaving the caller's rectangle unchanged when there is
 * none.
 */
#include "WindowPlacementStore.h"

bool WindowPlacementStore::Find(uint32_t key, RECT& rect) const {
  auto it = rects_.find(key);
  if (it == rects_.end()) return false;
  rect = it->second;
  return true;
}
