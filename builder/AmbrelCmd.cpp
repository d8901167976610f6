#include "AmbrelCmd.h"

#include "AmbrelJobShare.h"

void CAmbrelCmd::Execute(CAmbrelJobShare& item, uint32_t operation) {
  const wchar_t* name = item.GetName();
  Start(&item, {name ? name : L"", L"op" + std::to_wstring(operation)});
}
