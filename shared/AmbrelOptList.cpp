/*
 * Keeps encoder options in order, together with a kind and a path, and moves the whole to and from
 * a cursor. Save and Load must walk the same field order, and GetSize must count the same bytes.
 * The list owns its options through unique_ptr: AddOption and Clone store clones, while Load takes
 * over the objects that sGetFromShare returns.
 */
#include "AmbrelOptList.h"

#include <windows.h>

#include <new>

#include "Nollex.h"

CAmbrelOptList::~CAmbrelOptList() = default;

uint32_t CAmbrelOptList::GetSize() {
  uint32_t size = 8;
  for (auto& option : m_options) size += CAmbrelOptBase::GetSizeWithId(*option);
  return size + StringSize(GetPath());
}

bool CAmbrelOptList::AddOption(const CAmbrelOptBase& option) {
  CAmbrelOptBase* copy = option.Clone();
  if (!copy) return false;
  m_options.emplace_back(copy);
  return true;
}

CAmbrelOptList* CAmbrelOptList::Clone() const {
  std::unique_ptr<CAmbrelOptList> copy(new (std::nothrow) CAmbrelOptList());
  if (!copy) return nullptr;
  copy->kind = kind;
  copy->SetPath(GetPath());
  // A source without a path is fine; otherwise a missing path means the text was not copied, and
  // unique_ptr frees the half-built clone.
  if (GetPath() && !copy->GetPath()) return nullptr;
  for (auto& option : m_options)
    if (!copy->AddOption(*option)) return nullptr;
  return copy.release();
}

CAmbrelOptBase* CAmbrelOptList::GetOption(uint32_t index) const {
  return index < m_options.size() ? m_options[index].get() : nullptr;
}

bool CAmbrelOptList::Save(CSMCursor& c) {
  if (!c.PutU32(kind) || !c.PutU32((uint32_t)m_options.size())) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  for (auto& option : m_options)
    if (!CAmbrelOptBase::SaveWithId(c, *option)) return false;
  return WriteString(GetPath(), c);
}

bool CAmbrelOptList::Load(CSMCursor& c) {
  // Options from an earlier use would otherwise stay in front of the loaded ones.
  m_options.clear();
  uint32_t count = 0;
  if (!c.GetU32(kind) || !c.GetU32(count)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  // A negative count reads no options. Any other count must fit in what is left (each
  // stored option takes at least six bytes), so a forged count cannot make the reader
  // loop or allocate beyond the item.
  if ((int32_t)count < 0) count = 0;
  // Dividing the bytes left, rather than multiplying the count, keeps a huge count from wrapping
  // in 32 bits and passing.
  if (count > c.Remaining() / CAmbrelOptBase::kMinStoredSize) {
    LogMsgW(L"CAmbrelOptList::Load - option count %u exceeds the item\n", count);
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    CAmbrelOptBase* option = CAmbrelOptBase::sGetFromShare(c);
    if (!option) return false;
    m_options.emplace_back(option);
  }
  SMText path = ReadString(c);
  if (!path) return false;
  SetPath(path.get());
  return true;
}
