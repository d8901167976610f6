// The program's answers to the project model's questions: real message boxes and the
// system's save, open and font dialogs (explorer style; a dialog that fails is logged by the
// dialog and answers as if cancelled). The program's start-up gives one to the project,
// and every window asks through the project (CProjectProperties::ShowMessage and
// GetPrompt), so that tests answer the same questions with a scripted prompt.
#pragma once

#include "ProjectPrompt.h"

class CAppPrompt : public IProjectPrompt {
 public:
  int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override;
  bool AskSaveFile(HWND owner, const SaveFileRequest& request, std::wstring& path) override;
  bool AskOpenFiles(HWND owner, const OpenFileRequest& request, std::vector<std::wstring>& paths) override;
  // The shell's folder browser (new dialog style) with the initial folder selected.
  bool AskFolder(HWND owner, const FolderRequest& request, std::wstring& folder) override;
  bool AskFont(HWND owner, LOGFONTW& font) override;
};
