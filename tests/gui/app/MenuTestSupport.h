// What the menu step's in-process tests share: the two built-in templates in a test's
// project, "Default menu" current, as the program's start-up leaves them.
#pragma once

#include <cstdint>
#include <memory>

#include "MenuTemplate.h"
#include "ProjectProperties.h"

namespace menutest {

struct Templates {
  int32_t noMenu = -1;
  int32_t defaultMenu = -1;
};

inline Templates AddBuiltInTemplates(CProjectProperties& project) {
  auto none = std::make_unique<CNoMenuTemplate>();
  auto menu = std::make_unique<CDefaultMenuTemplate>();
  Templates ids{none->GetId(), menu->GetId()};
  project.AddTemplate(std::move(none));
  project.AddTemplate(std::move(menu));
  project.SetCurrentTemplate(ids.defaultMenu);
  return ids;
}

}  // namespace menutest
