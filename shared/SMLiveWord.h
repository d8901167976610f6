// A live word of an item: a 32- or 64-bit cell inside the shared block that one
// process writes and another polls while both run. The object keeps only the cell's
// address (taken by an item's Save or Load); every access goes to the block itself.
//
// Cells after a string cell need not be aligned, so they are reached through a packed
// volatile view: the compiler neither caches the value nor assumes alignment.
#pragma once

#include <stdint.h>

template <class T>
class CSMLiveWord {
public:
  void Bind(uint8_t* address) { m_cell = reinterpret_cast<volatile Cell*>(address); }
  void Unbind() { m_cell = nullptr; }
  bool IsBound() const { return m_cell != nullptr; }

  // The cell's value; `unbound` when the item is not bound to the block.
  T Get(T unbound = T()) const { return m_cell ? m_cell->value : unbound; }
  // Writes the cell; an unbound word is left alone.
  void Set(T value) {
    if (m_cell) m_cell->value = value;
  }

private:
  struct __attribute__((packed)) Cell {
    T value;
  };
  volatile Cell* m_cell = nullptr;
};
