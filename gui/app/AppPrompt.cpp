#include "AppPrompt.h"

#include "OpenFileDialog.h"
#include "SaveFileDialog.h"

int CAppPrompt::ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
  return MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

bool CAppPrompt::AskSaveFile(HWND owner, const SaveFileRequest& request, std::wstring& path) {
  CSaveFileDialog dialog;
  dialog.SetOwner(owner);
  dialog.SetFilterText(request.filter);
  dialog.SetDefaultExtension(request.defaultExtension);
  dialog.SetInitialFolder(request.initialFolder);
  dialog.AddFlags(OFN_EXPLORER);
  if (!dialog.Show()) return false;
  path = dialog.FileName();
  return true;
}

bool CAppPrompt::AskOpenFiles(HWND owner, const OpenFileRequest& request, std::vector<std::wstring>& paths) {
  paths.clear();
  COpenFileDialog dialog(request.multiSelect);
  dialog.SetOwner(owner);
  dialog.SetFilterText(request.filter);
  dialog.SetDefaultExtension(request.defaultExtension);
  dialog.SetInitialFolder(request.initialFolder);
  if (!dialog.Show()) return false;
  paths = dialog.Paths();
  return true;
}
