/*
 * Turns each question into a modal system dialog and reports whether the user gave an answer. The
 * file questions copy the request into a dialog object and fetch the result only after Show
 * succeeds. The folder question works with the shell directly, using BrowseCallback to preselect
 * the initial folder.
 */
#include "AppPrompt.h"

#include <commdlg.h>
#include <shlobj.h>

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
  // On cancel the caller's path is left as it was, unlike the lists and folders below, which are
  // emptied first.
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
  if (request.resizable) dialog.AddFlags(OFN_ENABLESIZING);
  if (!dialog.Show()) return false;
  paths = dialog.Paths();
  return true;
}

namespace {

int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data) {
  // The selection can be set only once the dialog's window exists. TRUE says that data is a path
  // string, not an item list.
  if (message == BFFM_INITIALIZED && data) SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}

}  // namespace

bool CAppPrompt::AskFolder(HWND owner, const FolderRequest& request, std::wstring& folder) {
  folder.clear();
  IMalloc* shellMalloc = nullptr;
  if (FAILED(SHGetMalloc(&shellMalloc)) || !shellMalloc) return false;
  BROWSEINFOW info = {};
  info.hwndOwner = owner;
  info.lpszTitle = request.title.c_str();
  info.ulFlags = BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseCallback;
  // The pointer stays valid because the request outlives the modal call; 0 makes the callback
  // select nothing.
  info.lParam = request.initialFolder.empty() ? 0 : LPARAM(request.initialFolder.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  bool ok = false;
  if (chosen) {
    wchar_t path[MAX_PATH] = {};
    // Fails for a shell item that is no file system folder; the answer is then false and folder
    // stays empty.
    if (SHGetPathFromIDListW(chosen, path)) {
      folder = path;
      ok = true;
    }
    // The item list belongs to the caller and must go back to the shell's allocator, whether or
    // not it gave a path.
    shellMalloc->Free(chosen);
  }
  shellMalloc->Release();
  return ok;
}

bool CAppPrompt::AskFont(HWND owner, LOGFONTW& font) {
  // The dialog edits a copy, so cancelling leaves the caller's font unchanged.
  LOGFONTW chosen = font;
  CHOOSEFONTW cf = {sizeof(cf)};
  cf.hwndOwner = owner;
  cf.lpLogFont = &chosen;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  if (!ChooseFontW(&cf)) return false;
  font = chosen;
  return true;
}
