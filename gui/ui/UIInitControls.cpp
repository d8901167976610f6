/*
 * Registers the window classes of the Win95 and standard control sets.
 */
#include "UIInitControls.h"

#include <windows.h>
#include <commctrl.h>

bool UIInitControls() {
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  return true;
}
