// Loading small skins written by the tests, and checking what was logged meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComUtil.h"
#include "UIResManager.h"

namespace uitest {

struct SkinLoad {
  HRESULT hr;
  std::vector<std::string> log;
};

// Writes <UIResInfo>body</UIResInfo> as UTF-8 into the folder, loads it into res and
// collects the log lines of the load.
SkinLoad LoadSkinBody(UIResManager& res, const std::wstring& folder, const std::string& body);
SkinLoad LoadSkinFilePath(UIResManager& res, const std::wstring& path);

// Expected lines match exactly, or by prefix when they end in "*".
void ExpectLog(const std::vector<std::string>& actual, const std::vector<std::string>& expected);

template <class T>
const T* Control(const UIResManager& res, int form, int id) {
  const UIResForm* f = res.FindForm(form);
  if (!f) return nullptr;
  auto it = f->controls.find(id);
  return it == f->controls.end() ? nullptr : dynamic_cast<const T*>(it->second.get());
}

struct ComTest : ::testing::Test {
  com::Initializer com;
};

}  // namespace uitest
