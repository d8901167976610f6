// The "<vmgm>" part of a build without menus: one menu per clip, without picture, whose
// only command starts that clip's title; first play starts the first.
#pragma once

#include <string>

#include "ScriptItem.h"

class CDVDInfo;

class CNoMenu_VmgmItem : public CScriptItem {
public:
  bool Write(const CDVDInfo& info);
  const wchar_t* GetScript() override { return m_script.c_str(); }

private:
  std::wstring m_script;
};
