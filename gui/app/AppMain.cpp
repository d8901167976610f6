/*
 * Runs the program from start to exit code. RunOrvelantrix sets up the project and its prompt,
 * then the module, and handles a log deletion request before it loads the skin and creates the
 * frame. The message loop then runs until the program ends, after which the steps around it are
 * undone. Failures before the loop return kFatalStartExit.
 */
#include "AppMain.h"

#include <memory>
#include <vector>

#include "AppInfo.h"
#include "AppModule.h"
#include "AppPrompt.h"
#include "ComUtil.h"
#include "MainFrame.h"
#include "Nollex.h"
#include "ProjectModel.h"
#include "ProjectProperties.h"
#include "SplitCommandLine.h"
#include "UIInitControls.h"
#include "UIResManager.h"

namespace {

constexpr DWORD kModulePathChars = 500;
constexpr int kErrorCaption = 30;
constexpr int kFatalExceptionText = 63;

constexpr wchar_t kFatalCaption[] = L"Fatal error";
// Literal text, since this is shown when the skin, the source of the other UI strings, did not
// load.
constexpr wchar_t kSkinFailed[] = L"Failed to load program's skin information.\nPlease reinstall the application.";
constexpr wchar_t kFrameFailed[] = L"Failed to initialize User Interface.\nPlease reinstall the application.";

// Goes through the project, so the prompt must already be set; returns the exit code for the
// caller to pass on.
int ShowFatal(const wchar_t* text) {
  CProjectProperties::Instance().ShowMessage(nullptr, text, kFatalCaption, MB_OK | MB_ICONERROR);
  return kFatalStartExit;
}

}  // namespace

StartRequest ScanCommandLine(const wchar_t* commandLine) {
  std::vector<std::wstring> words;
  SplitCommandLine(words, commandLine ? commandLine : L"");
  for (const std::wstring& word : words) {
    // The first of the two switches decides: "-u -a" deletes the logs, "-a -u" runs the program.
    // Other words are passed over.
    if (_wcsicmp(word.c_str(), L"-a") == 0) break;
    if (_wcsicmp(word.c_str(), L"-u") == 0) return StartRequest::kDeleteLogs;
  }
  return StartRequest::kRun;
}

bool GetSkinFilePath(std::wstring& path, ModulePathFunction modulePath) {
  wchar_t module[kModulePathChars] = {};
  DWORD length = modulePath(nullptr, module, kModulePathChars);
  // A path that fills the buffer may have lost its end: the folder would be wrong.
  if (length == 0 || length >= kModulePathChars) return false;
  std::wstring program(module, length);
  size_t slash = program.rfind(L'\\');
  if (slash == std::wstring::npos) return false;
  // The backslash is kept: "C:\Apps\Program.exe" becomes "C:\Apps\skin\UIResInfo.xml".
  path = program.substr(0, slash + 1) + L"skin\\UIResInfo.xml";
  return true;
}

void ShowFatalException() {
  const UIResManager& skin = UIResManager::Instance();
  const std::wstring& text = skin.GetString(kFatalExceptionText);
  const std::wstring& caption = skin.GetString(kErrorCaption);
  // An exception can come when no project exists, so the prompt is used only if there is one.
  if (CProjectProperties* project = CProjectProperties::Current())
    project->ShowMessage(nullptr, text, caption, MB_OK | MB_ICONERROR);
  else
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

int RunOrvelantrix(HINSTANCE instance, const wchar_t* commandLine) {
  // The project exists before anything else runs, with the program's prompt.
  CAppPrompt prompt;
  CProjectModel model;
  model.Project().SetPrompt(&prompt);

  SetExceptionCallBack(ShowFatalException);
  auto module = std::make_unique<CAppModule>(instance);
  UIInitControls();
  LogMsgW(L"%s started, version %d.%d.%d.%d", app::kProgramName, app::kVersion[0], app::kVersion[1], app::kVersion[2],
          app::kVersion[3]);
  // Ends here without COM, skin or frame; the module and the project are released by their
  // destructors.
  if (ScanCommandLine(commandLine) == StartRequest::kDeleteLogs) {
    LogDeleteLogs();
    return 0;
  }

  com::Initializer com;
  std::wstring skinPath;
  if (!GetSkinFilePath(skinPath)) {
    LogMsgW(L"WinMain - failed to construct skin file name\n");
    return kFatalStartExit;
  }
  if (FAILED(UIResManager::Instance().LoadSkinInfo(skinPath.c_str()))) return ShowFatal(kSkinFailed);

  auto frame = std::make_unique<CMainFrame>();
  if (!frame->CreateForm(nullptr, true)) {
    // Creation can fail with a window already made, which is destroyed before its object is freed.
    if (frame->Handle()) frame->Destroy();
    frame.reset();
    return ShowFatal(kFrameFailed);
  }
  ShowWindow(frame->Handle(), SW_SHOW);
  module->Loop().AddMessageFilter(frame.get());
  // Paired with StopClipButtons after the loop; both calls need the model, which outlives the
  // frame.
  model.StartClipButtons();
  model.AddBuiltInTemplates();

  int exitCode = module->Loop().Run();

  model.StopClipButtons();
  // The filter is a pointer to the frame and the loop is a member of the module, so it is removed
  // while both still exist.
  module->Loop().RemoveMessageFilter(frame.get());
  module.reset();
  frame.reset();
  return exitCode;
}
