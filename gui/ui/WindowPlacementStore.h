// Where a form's window stood when it was last closed during this run, by form id.
// Nothing is saved: a new run starts with empty stores. A form class that keeps its
// placement embeds a UIKeepPlacement part (UIKeepPlacement.h) on its own store.
#pragma once

#include <windows.h>

#include <cstdint>
#include <unordered_map>

class WindowPlacementStore {
 public:
  WindowPlacementStore() : rects_(17) {}

  bool Find(uint32_t key, RECT& rect) const;
  void Store(uint32_t key, const RECT& rect) { rects_[key] = rect; }
  size_t Size() const { return rects_.size(); }

  // The store of one form class, made on first use and emptied at exit.
  template <class FormClass>
  static WindowPlacementStore& Of() {
    static WindowPlacementStore store;
    return store;
  }

 private:
  std::unordered_map<uint32_t, RECT> rects_;
};
