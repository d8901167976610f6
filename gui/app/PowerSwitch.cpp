/*
 * Powers the computer off through ExitWindowsEx, which needs the shutdown privilege enabled in the
 * process token. EnableShutdownPrivilege therefore has to succeed before PowerOff is called;
 * PowerOff does not call it itself.
 */
#include "PowerSwitch.h"

#include "Nollex.h"

bool CSystemPowerSwitch::EnableShutdownPrivilege() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    LogMsgW(L"CSystemPowerSwitch::EnableShutdownPrivilege - failed to open process token, err: %d\n",
            int(GetLastError()));
    return false;
  }
  TOKEN_PRIVILEGES privileges = {};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  bool ok = LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid) != FALSE;
  // The error is saved now, since CloseHandle and later calls may change the last error before it
  // is logged.
  DWORD err = ok ? 0 : GetLastError();
  if (ok) {
    // AdjustTokenPrivileges reports success also when the token does not hold the
    // privilege; only the last error tells.
    SetLastError(0);
    ok = AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) != FALSE;
    err = GetLastError();
    if (ok && err == ERROR_NOT_ALL_ASSIGNED) ok = false;
  }
  CloseHandle(token);
  if (!ok)
    LogMsgW(L"CSystemPowerSwitch::EnableShutdownPrivilege - failed to enable shutdown privilege, err: %d\n", int(err));
  return ok;
}

bool CSystemPowerSwitch::PowerOff() {
  // Success means that the shutdown was started, not finished: ExitWindowsEx returns while
  // programs are still being closed.
  if (ExitWindowsEx(EWX_POWEROFF, SHTDN_REASON_FLAG_PLANNED)) return true;
  LogMsgW(L"CSystemPowerSwitch::PowerOff - failed to power off, err: %d\n", int(GetLastError()));
  return false;
}
