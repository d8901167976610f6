// The hourglass for the time a long step runs on the UI thread (a seek through a clip,
// opening a decoder): the arrow, or whatever showed before, comes back when the object
// goes. Nested waits keep the hourglass until the outermost one ends.
#pragma once

#include <windows.h>

class CWaitCursor {
 public:
  CWaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~CWaitCursor() { SetCursor(previous_); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

 private:
  HCURSOR previous_;
};
