/*
 * Keeps the current module in one variable: a constructor saves the former module and the
 * destructor restores it, so nested modules must end in reverse order.
 */
#include "AppModule.h"

namespace {

CAppModule* current = nullptr;

}  // namespace

CAppModule::CAppModule(HINSTANCE instance) : instance_(instance), previous_(current) { current = this; }

CAppModule::~CAppModule() {
  if (current == this) current = previous_;
}

HINSTANCE CAppModule::Instance() {
  return current && current->instance_ ? current->instance_ : GetModuleHandleW(nullptr);
}
