// The program's own prompt, answered the way a person answers it: its message box read
// and clicked, Wine's save and open dialogs filled in, from a second thread while the
// asking thread runs the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppPrompt.h"
#include "TestEnv.h"
#include "WindowDriver.h"

namespace {

// N counts the whole array with its closing zero, so the zeros between the parts of a filter
// survive; building the string from the pointer alone would stop at the first. A literal ending in
// \0 thus keeps the double zero that ends a filter list.
template <size_t N>
std::wstring Filter(const wchar_t (&text)[N]) {
  return std::wstring(text, N);
}
// The project model's filter for projects, and one for clips.
const std::wstring kProjectFilter = Filter(L"Orvelantrix Project files (*.orvproj)\0*.orvproj;\0All files (*.*)\0*.*\0");
const std::wstring kClipFilter = Filter(L"Video files (*.mpg)\0*.mpg\0All files (*.*)\0*.*\0");

TEST(AppPrompt, MessageBoxShowsTheQuestionAndGivesTheAnswer) {
  struct Case {
    UINT type;
    int press;
  } cases[] = {
      {MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDNO},
      {MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDCANCEL},
      {MB_YESNO | MB_ICONEXCLAMATION, IDYES},
      {MB_OK | MB_ICONERROR, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    CAppPrompt prompt;
    drive::MessageBoxView box;
    // 0 is the id of none of the buttons pressed, so an answer that was not set fails the
    // comparison.
    int answer = 0;
    drive::DriveDuring(
        [&] {
          // ShowMessage returns only once its box is closed. If the box does not appear or the
          // button cannot be pressed, cancelling the dialogs frees the asking thread, and the test
          // fails instead of hanging.
          if (!drive::WaitForMessageBox(0, box) || !drive::Answer(box, c.press)) drive::CancelDialogs(0);
        },
        [&] { answer = prompt.ShowMessage(nullptr, L"Save the changes?\nThey will be lost.", L"A question", c.type); });
    EXPECT_EQ(c.press, answer);
    EXPECT_EQ(L"A question", box.caption);
    EXPECT_EQ(L"Save the changes?\nThey will be lost.", box.text);
  }
}

TEST(AppPrompt, SaveDialogGivesTheTypedPathWithItsExtension) {
  std::wstring dir = orvtest::MakeScratchDir(L"save");
  CAppPrompt prompt;
  SaveFileRequest request;
  request.filter = kProjectFilter;
  // Added only when the typed name lacks it: Holiday becomes Holiday.orvproj, while Trip.orvproj
  // keeps its single extension.
  request.defaultExtension = L"orvproj";
  request.initialFolder = dir;
  struct Case {
    const char* name;
    std::wstring typed;  // empty: the dialog is cancelled
    bool chosen;
    std::wstring path;
  } cases[] = {
      {"a name without extension", dir + L"Holiday", true, dir + L"Holiday.orvproj"},
      {"a name with it", dir + L"Trip.orvproj", true, dir + L"Trip.orvproj"},
      {"cancelled", L"", false, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring path;
    // Starts as true, so the cancelled case passes only if the prompt really reports false.
    bool chosen = true;
    bool answered = false;
    drive::DriveDuring([&] { answered = drive::AnswerFileDialog(0, L"Save As", c.typed); },
                       [&] { chosen = prompt.AskSaveFile(nullptr, request, path); });
    EXPECT_TRUE(answered);
    EXPECT_EQ(c.chosen, chosen);
    EXPECT_EQ(c.path, path);
  }
}

TEST(AppPrompt, OpenDialogGivesFullPathsOfOneOrSeveralFiles) {
  std::wstring dir = orvtest::MakeScratchDir(L"open");
  // The files exist before the dialog names them. One name has a space, which is why the case with
  // several files types each name in quotes; the expected paths join those bare names to the
  // initial folder.
  for (const wchar_t* name : {L"a.mpg", L"b.mpg", L"c d.mpg"}) orvtest::WriteWholeFile(dir + name, "x");
  CAppPrompt prompt;
  struct Case {
    const char* name;
    bool multiple;
    std::wstring typed;  // empty: cancelled
    bool chosen;
    std::vector<std::wstring> paths;
  } cases[] = {
      {"one file", false, dir + L"b.mpg", true, {dir + L"b.mpg"}},
      {"several files", true, L"\"a.mpg\" \"c d.mpg\"", true, {dir + L"a.mpg", dir + L"c d.mpg"}},
      {"cancelled", true, L"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFileRequest request;
    request.filter = kClipFilter;
    request.initialFolder = dir;
    request.multiSelect = c.multiple;
    // A leftover entry shows that the prompt replaces the list and does not append to it; after a
    // cancel the list must be empty.
    std::vector<std::wstring> paths = {L"stale"};
    // Starts as the opposite of the expected result, so a value left untouched fails in every
    // case.
    bool chosen = !c.chosen;
    bool answered = false;
    drive::DriveDuring([&] { answered = drive::AnswerFileDialog(0, L"Open", c.typed); },
                       [&] { chosen = prompt.AskOpenFiles(nullptr, request, paths); });
    EXPECT_TRUE(answered);
    EXPECT_EQ(c.chosen, chosen);
    EXPECT_EQ(c.paths, paths);
  }
}

}  // namespace
