// A prompt for tests: answers message boxes from a list (No once the list runs out) and
// keeps every question it was shown.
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
  };

  explicit ScriptedPrompt(std::deque<int> answers = {}) : answers_(std::move(answers)) {}

  int ShowMessage(HWND, const std::wstring& text, const std::wstring& caption, UINT type) override {
    shown.push_back({text, caption, type});
    if (answers_.empty()) return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDNO;
    int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  bool AskSaveFile(HWND, const SaveFileRequest&, std::wstring& path) override {
    if (savePath.empty()) return false;
    path = savePath;
    return true;
  }

  std::vector<Shown> shown;
  std::wstring savePath;

 private:
  std::deque<int> answers_;
};
