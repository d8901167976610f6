// The one way the project model asks or tells the user something. The model decides
// what to ask; the application answers with real message boxes and file dialogs, tests
// with scripted answers.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct SaveFileRequest {
  std::wstring filter;            // description / pattern pairs, each zero-terminated, then one more zero
  std::wstring defaultExtension;  // without the dot
  std::wstring initialFolder;
};

struct OpenFileRequest {
  std::wstring filter;            // as SaveFileRequest's
  std::wstring defaultExtension;  // without the dot
  std::wstring initialFolder;
  bool multiSelect = false;
  bool resizable = false;  // the user may size the dialog
};

struct FolderRequest {
  std::wstring title;          // shown above the folder tree
  std::wstring initialFolder;  // selected when the browser opens
};

class IProjectPrompt {
 public:
  virtual ~IProjectPrompt() = default;
  // A message box on the owner; the answer is the button's id (IDOK, IDYES, IDNO, IDCANCEL).
  virtual int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) = 0;
  // The save-file dialog; true with the chosen path, false when the user cancelled.
  virtual bool AskSaveFile(HWND owner, const SaveFileRequest& request, std::wstring& path) = 0;
  // The open-file dialog; true with the chosen files as full paths in the dialog's
  // order, false when the user cancelled. A prompt without such a dialog answers as if
  // the user had cancelled.
  virtual bool AskOpenFiles(HWND owner, const OpenFileRequest& request, std::vector<std::wstring>& paths) {
    (void)owner;
    (void)request;
    paths.clear();
    return false;
  }
  // The folder browser; true with the chosen folder's path, false when the user
  // cancelled or chose something that has no path. A prompt without a browser answers
  // as if the user had cancelled.
  virtual bool AskFolder(HWND owner, const FolderRequest& request, std::wstring& folder) {
    (void)owner;
    (void)request;
    folder.clear();
    return false;
  }
  // The font dialog (screen fonts, with effects) starting from font; true with the
  // chosen font in it, false (font untouched) when the user cancelled. A prompt without
  // such a dialog answers as if the user had cancelled.
  virtual bool AskFont(HWND owner, LOGFONTW& font) {
    (void)owner;
    (void)font;
    return false;
  }
};
