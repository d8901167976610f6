// The window module: the program's instance, whose resources hold the icon and the
// menus, and its one message loop, from the start of the entry to its end. Forms find
// both through the current module; without one (a test that makes forms itself) the
// instance is the running program's and the loop UIMessageLoop::Current().
#pragma once

#include <windows.h>

#include "UIMessageLoop.h"

class CAppModule {
 public:
  explicit CAppModule(HINSTANCE instance);
  ~CAppModule();
  CAppModule(const CAppModule&) = delete;
  CAppModule& operator=(const CAppModule&) = delete;

  static HINSTANCE Instance();
  UIMessageLoop& Loop() { return loop_; }

 private:
  HINSTANCE instance_;
  UIMessageLoop loop_;
  CAppModule* previous_;
};
