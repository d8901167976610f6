/*
 * Starts a worker program and owns its process handle. Start writes the optional item into the
 * shared block before it launches the program, so the item is there when the worker looks for it.
 * The destructor or the next successful start closes the handle.
 */
#include "WorkerCmd.h"

#include <process.h>

#include "BuildContext.h"
#include "Nollex.h"
#include "SMLayer.h"
#include "SMObject.h"

CWorkerCmd::CWorkerCmd(CBuildContext& context, const wchar_t* className, const wchar_t* fileName)
    : m_ctx(context), m_className(className), m_fileName(fileName) {}

CWorkerCmd::~CWorkerCmd() {
  if (m_process) CloseHandle(m_process);
}

bool CWorkerCmd::GetExePath(std::wstring& path) const {
  std::wstring caller = std::wstring(m_className) + L"::GetExePath";
  std::wstring folder;
  if (!m_ctx.GetProgramFolder(folder, caller.c_str())) return false;
  path += folder;
  path += m_fileName;
  return true;
}

bool CWorkerCmd::Start(CSMObject* item, const std::vector<std::wstring>& words) {
  std::wstring path;
  if (!GetExePath(path)) {
    LogMsgW(L"%s::Execute - failed to execute '%s'\n", m_className, m_fileName);
    return false;
  }
  // _wspawnv joins the arguments with blanks and adds no quotes, so a path with blanks must bring
  // its own; the program name passed separately stays unquoted.
  std::wstring quoted = L"\"" + path + L"\"";
  wchar_t blockName[CSMLayer::kNameUnits] = {};
  m_ctx.block.GetName(blockName);
  if (item) m_ctx.block.WriteObject(*item);

  std::vector<const wchar_t*> argv;
  argv.push_back(quoted.c_str());
  argv.push_back(blockName);
  for (const std::wstring& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  intptr_t process = _wspawnv(_P_NOWAIT, path.c_str(), argv.data());
  if (process == -1 || process == 0) {
    LogMsgW(L"%s::Execute - failed to execute '%s'\n", m_className, path.c_str());
    return false;
  }
  // Reached only after a successful launch: a failed one leaves an earlier handle in place.
  if (m_process) CloseHandle(m_process);
  m_process = (HANDLE)process;
  return true;
}
