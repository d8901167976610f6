// Turning the computer off at the end of a build, through one place that tests replace:
// ExitWindowsEx ends every other program of the session (under Wine, every windowed
// process of the prefix), so no test may reach the real one.
#pragma once

#include <windows.h>

class IPowerSwitch {
 public:
  virtual ~IPowerSwitch() = default;
  // Enables the process's shut-down privilege; false when the token cannot be opened or
  // the privilege is not held (AdjustTokenPrivileges succeeds without assigning it).
  virtual bool EnableShutdownPrivilege() = 0;
  // Asks the system to power off; false when it refused.
  virtual bool PowerOff() = 0;
};

// The system's: the privilege of this process's token and ExitWindowsEx, each failure
// logged with its error.
class CSystemPowerSwitch : public IPowerSwitch {
 public:
  bool EnableShutdownPrivilege() override;
  bool PowerOff() override;
};
