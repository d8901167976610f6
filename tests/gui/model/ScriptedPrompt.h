// A prompt for tests: answers message boxes from a list (No once the list runs out, OK
// for a box that only informs), the save dialog with savePath (cancelled when empty) and
// the open dialog, the folder browser and the font dialog from lists of choices
// (cancelled once they run out), and keeps every question it was asked, with the
// window that asked it.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ProjectPrompt.h"

class ScriptedPrompt : public IProjectPrompt {
 public:
  struct Shown {
    std::wstring text;
    std::wstring caption;
    UINT type;
    HWND owner;
  };

  explicit ScriptedPrompt(std::deque<int> answers = {}) : answers_(std::move(answers)) {}

  int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override {
    shown.push_back({text, caption, type, owner});
    if (answers_.empty()) return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDNO;
    int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  bool AskSaveFile(HWND owner, const SaveFileRequest& request, std::wstring& path) override {
    saveRequests.push_back(request);
    saveOwners.push_back(owner);
    if (savePath.empty()) return false;
    path = savePath;
    return true;
  }
  bool AskOpenFiles(HWND owner, const OpenFileRequest& request, std::vector<std::wstring>& paths) override {
    openRequests.push_back(request);
    openOwners.push_back(owner);
    paths.clear();
    if (openChoices.empty()) return false;
    paths = openChoices.front();
    openChoices.pop_front();
    return true;
  }

  bool AskFolder(HWND owner, const FolderRequest& request, std::wstring& folder) override {
    folderRequests.push_back(request);
    folderOwners.push_back(owner);
    folder.clear();
    if (folderChoices.empty()) return false;
    folder = folderChoices.front();
    folderChoices.pop_front();
    return true;
  }
  bool AskFont(HWND owner, LOGFONTW& font) override {
    fontRequests.push_back(font);
    fontOwners.push_back(owner);
    if (fontChoices.empty()) return false;
    font = fontChoices.front();
    fontChoices.pop_front();
    return true;
  }

  // Answers still waiting to be given.
  size_t AnswersLeft() const { return answers_.size(); }
  void Answer(int answer) { answers_.push_back(answer); }

  std::vector<Shown> shown;
  std::wstring savePath;
  std::vector<SaveFileRequest> saveRequests;
  std::vector<HWND> saveOwners;
  std::deque<std::vector<std::wstring>> openChoices;
  std::vector<OpenFileRequest> openRequests;
  std::vector<HWND> openOwners;
  std::deque<std::wstring> folderChoices;
  std::vector<FolderRequest> folderRequests;
  std::vector<HWND> folderOwners;
  std::deque<LOGFONTW> fontChoices;
  std::vector<LOGFONTW> fontRequests;  // the font each dialog started from
  std::vector<HWND> fontOwners;

 private:
  std::deque<int> answers_;
};
