// One stream of an Ambrel job: kind, its encoder options in order and its path.
// Stored as: kind u32 | option count u32 | options (id u32 + payload each) | path cell.
// GetSize = 8 + each option's size + 4 + the path cell.
#pragma once

#include <memory>
#include <vector>

#include "AmbrelOpt.h"
#include "SMObject.h"

class CAmbrelOptList : public CSMObject {
public:
  static constexpr uint32_t kKindFile = 2;  // a file path that Ambrel opens itself

  CAmbrelOptList() = default;
  ~CAmbrelOptList() override;

  uint32_t GetSize() override;
  bool Save(CSMCursor& cursor) override;
  bool Load(CSMCursor& cursor) override;

  // Appends a clone of the option; the caller keeps its own object. False when no
  // memory is left.
  bool AddOption(const CAmbrelOptBase& option);
  CAmbrelOptList* Clone() const;

  uint32_t GetOptionCount() const { return (uint32_t)m_options.size(); }
  // The option at that position, none when the index is not below the count.
  CAmbrelOptBase* GetOption(uint32_t index) const;

  // The path lives in the item-name field (CSMObject::SetName / GetName).
  const wchar_t* GetPath() const { return GetName(); }
  void SetPath(const wchar_t* path) { SetName(path); }

  uint32_t kind = 1;

private:
  std::vector<std::unique_ptr<CAmbrelOptBase>> m_options;
};
