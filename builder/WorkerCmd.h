// The start of one worker program: its parameter item goes into the shared block, the
// program is started from Builder's own folder with the block's name and the item's
// name on its command line, and the command object keeps the process handle for the
// job's transaction. Nothing here waits for the worker.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CBuildContext;
class CSMObject;

class CWorkerCmd {
public:
  virtual ~CWorkerCmd();
  CWorkerCmd(const CWorkerCmd&) = delete;
  CWorkerCmd& operator=(const CWorkerCmd&) = delete;

  // The started worker; null until it was started (and after a failed start).
  HANDLE GetProcess() const { return m_process; }
  // Appends the worker's full program path. False (logged) when Builder's own folder
  // cannot be known.
  bool GetExePath(std::wstring& path) const;
  const wchar_t* GetFileName() const { return m_fileName; }

protected:
  CWorkerCmd(CBuildContext& context, const wchar_t* className, const wchar_t* fileName);
  // Writes the item (when given; a failed write only shows in the worker, which then
  // ends with its item-not-found code) and starts the program with the block's name
  // followed by the words. False with the command's log line when it did not start.
  bool Start(CSMObject* item, const std::vector<std::wstring>& words);

  CBuildContext& m_ctx;

private:
  const wchar_t* m_className;  // "CTesselCmd", names the log lines
  const wchar_t* m_fileName;   // "Tessel.exe"
  HANDLE m_process = nullptr;
};
