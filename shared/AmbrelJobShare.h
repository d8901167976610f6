// Ambrel's job item "ambrel_%d_%d": element 0 is the output, the others the inputs
// in the order they were added. Stored as: element count u32 (at least 2) | for each
// element: its size u32 and the element. GetSize = 4 + each element's size + 4.
#pragma once

#include <memory>
#include <vector>

#include "AmbrelOptList.h"
#include "SMObject.h"

class CAmbrelJobShare : public CSMObject {
public:
  explicit CAmbrelJobShare(const wchar_t* name = nullptr);
  ~CAmbrelJobShare() override;

  uint32_t GetSize() override;
  // Both refuse an item of fewer than two elements with last error 13.
  bool Save(CSMCursor& cursor) override;
  bool Load(CSMCursor& cursor) override;

  // Keep clones: the output goes to the front whatever the order of the calls.
  bool AddInput(const CAmbrelOptList& list);
  bool AddOutput(const CAmbrelOptList& list);

  CAmbrelOptList* GetOutput() const;
  uint32_t GetInputCount() const;
  CAmbrelOptList* GetInput(uint32_t index) const;
  uint32_t GetElementCount() const { return (uint32_t)m_elements.size(); }

private:
  struct Element {
    std::unique_ptr<CAmbrelOptList> list;
    uint32_t size;
  };
  std::vector<Element> m_elements;
};
