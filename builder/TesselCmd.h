// Starts Tessel on the authoring script, stored as the item "tessel_%d".
#pragma once

#include <string>

#include "WorkerCmd.h"

class CScriptItem;

class CTesselCmd : public CWorkerCmd {
public:
  explicit CTesselCmd(CBuildContext& context) : CWorkerCmd(context, L"CTesselCmd", L"Tessel.exe") {}
  void Execute(const std::wstring& script, const std::wstring& itemName);
  // Wraps the item's body as <dvd dest="folder">\n body </dvd> and starts Tessel on it.
  void ExecuteScript(CScriptItem& item, const std::wstring& destination, const std::wstring& itemName);
  // The folder as an attribute value: & < > and the double quote become entities.
  static std::wstring EscapeAttribute(const std::wstring& text);
};
