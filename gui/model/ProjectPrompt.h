// The one way the project model asks or tells the user something. The model decides
// what to ask; the application answers with real message boxes and file dialogs, tests
// with scripted answers.
#pragma once

#include <windows.h>

#include <string>

struct SaveFileRequest {
  std::wstring filter;            // description / pattern pairs, each zero-terminated, then one more zero
  std::wstring defaultExtension;  // without the dot
  std::wstring initialFolder;
  bool promptOverwrite = true;
};

class IProjectPrompt {
 public:
  virtual ~IProjectPrompt() = default;
  // A message box on the owner; the answer is the button's id (IDOK, IDYES, IDNO, IDCANCEL).
  virtual int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) = 0;
  // The save-file dialog; true with the chosen path, false when the user cancelled.
  virtual bool AskSaveFile(HWND owner, const SaveFileRequest& request, std::wstring& path) = 0;
};
