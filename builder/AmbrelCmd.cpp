#include "AmbrelCmd.h"

#include "AmbrelJobShare.h"
#include "AmbrelOptList.h"
#include "Nollex.h"

void CAmbrelCmd::Execute(CAmbrelJobShare& item, uint32_t operation) {
  const wchar_t* name = item.GetName();
  // The job's lines name only the item; a failed encode is traced to its files here.
  for (uint32_t i = 0; i < item.GetInputCount(); ++i) {
    const CAmbrelOptList* input = item.GetInput(i);
    if (input && input->GetPath())
      LogMsgW(L"CAmbrelCmd::Execute - '%s' reads '%s'\n", name ? name : L"", input->GetPath());
  }
  Start(&item, {name ? name : L"", L"op" + std::to_wstring(operation)});
}
