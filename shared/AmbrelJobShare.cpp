/*
 * Keeps the option lists of one job in a single vector, output first, and converts them to and
 * from shared memory. Each list is stored behind its size, so saving and loading give every list a
 * cursor of its own that covers just its bytes. The item owns the lists; the getters return
 * pointers that stay its property.
 */
#include "AmbrelJobShare.h"

#include <windows.h>

#include <new>

#include "Nollex.h"

namespace {

// The smallest stored element: its size word, kind, option count and an empty path.
constexpr uint32_t kMinElementBytes = 4 + 8 + 2;

}  // namespace

CAmbrelJobShare::CAmbrelJobShare(const wchar_t* name) : CSMObject(name) {}

CAmbrelJobShare::~CAmbrelJobShare() = default;

uint32_t CAmbrelJobShare::GetSize() {
  uint32_t size = 4;
  for (auto& e : m_elements) size += e.size + 4;
  return size;
}

bool CAmbrelJobShare::AddInput(const CAmbrelOptList& list) {
  CAmbrelOptList* copy = list.Clone();
  if (!copy) return false;
  m_elements.push_back(Element{std::unique_ptr<CAmbrelOptList>(copy), copy->GetSize()});
  return true;
}

// Meant to be called once per item: a second call would push the earlier output to position 1,
// where it counts as input 0.
bool CAmbrelJobShare::AddOutput(const CAmbrelOptList& list) {
  CAmbrelOptList* copy = list.Clone();
  if (!copy) return false;
  m_elements.insert(m_elements.begin(), Element{std::unique_ptr<CAmbrelOptList>(copy), copy->GetSize()});
  return true;
}

CAmbrelOptList* CAmbrelJobShare::GetOutput() const {
  return m_elements.empty() ? nullptr : m_elements[0].list.get();
}

// The empty case is separate because 0 - 1 would wrap to a huge count.
uint32_t CAmbrelJobShare::GetInputCount() const {
  return m_elements.empty() ? 0 : (uint32_t)m_elements.size() - 1;
}

CAmbrelOptList* CAmbrelJobShare::GetInput(uint32_t index) const {
  return index < GetInputCount() ? m_elements[index + 1].list.get() : nullptr;
}

bool CAmbrelJobShare::Save(CSMCursor& c) {
  if (m_elements.size() < 2) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  if (!c.PutU32((uint32_t)m_elements.size())) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  for (auto& e : m_elements) {
    CSMCursor part(nullptr, 0);
    // The size was taken when the list was added, so a list changed through a getter must keep its
    // stored size.
    if (!c.PutU32(e.size) || !c.Split(e.size, part)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    if (!e.list->Save(part)) return false;
  }
  return true;
}

// A failure midway leaves the elements read so far in the item.
bool CAmbrelJobShare::Load(CSMCursor& c) {
  m_elements.clear();
  uint32_t count = 0;
  if (!c.GetU32(count) || count < 2) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  // Bounds the count before the loop: with 140 bytes left, at most 10 elements of 14 bytes can
  // follow.
  if (count > c.Remaining() / kMinElementBytes) {
    LogMsgW(L"CAmbrelJobShare::Load - element count %u exceeds the item\n", count);
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t size = 0;
    CSMCursor part(nullptr, 0);
    // Each element is read only within the size stored in front of it.
    if (!c.GetU32(size) || !c.Split(size, part)) {
      SetLastError(ERROR_INVALID_DATA);
      return false;
    }
    std::unique_ptr<CAmbrelOptList> list(new (std::nothrow) CAmbrelOptList());
    if (!list) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    if (!list->Load(part)) return false;
    m_elements.push_back(Element{std::move(list), size});
  }
  return true;
}
