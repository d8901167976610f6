/*
 * Handles the toolbar's new, open and save commands by joining the project's prompt with its load
 * and save calls. Each dialog request is filled from the same filter and last used folder.
 * Cancelling a dialog or the question about unsaved changes leaves the current project in place.
 */
#include "ProjectToolbarForm.h"

#include <vector>

#include "ProjectPrompt.h"
#include "ProjectProperties.h"
#include "UIResManager.h"
#include "WaitCursor.h"

namespace {

const wchar_t kProjectFilter[] = L"Orvelantrix Project files (*.orvproj)\0*.orvproj;\0All files (*.*)\0*.*\0";

template <class Request>
void FillProjectRequest(Request& request, const CProjectProperties& project) {
  // The filter holds pairs of label and pattern separated by null characters. The explicit length
  // keeps them all; assigning the bare pointer would stop at the first null. The array's size also
  // counts the literal's own terminator, which gives the double null that ends the list.
  request.filter.assign(kProjectFilter, sizeof(kProjectFilter) / sizeof(wchar_t));
  request.defaultExtension = L"orvproj";
  request.initialFolder = project.Settings().lastProjectFolder;
}

}  // namespace

CProjectToolbarForm::CProjectToolbarForm(CProjectProperties& project) : project_(project) {}

std::wstring CProjectToolbarForm::UiString(int id) const { return UIResManager::Instance().GetString(id); }

LRESULT CProjectToolbarForm::OnCommand(WORD, WORD id, HWND, bool&) {
  if (id == kNew) NewProject();
  if (id == kOpen) OpenProject();
  if (id == kSave) SaveProject();
  return 0;
}

void CProjectToolbarForm::NewProject() {
  if (project_.AskSaveChanges(hwnd_)) project_.NewProject();
}

void CProjectToolbarForm::OpenProject() {
  OpenFileRequest request;
  FillProjectRequest(request, project_);
  std::vector<std::wstring> paths;
  IProjectPrompt* prompt = project_.GetPrompt();
  if (!prompt || !prompt->AskOpenFiles(GetActiveWindow(), request, paths) || paths.empty()) return;
  // The question about unsaved changes comes after the file dialog, so a user who cancels the
  // dialog is not asked it.
  if (!project_.AskSaveChanges(hwnd_)) return;
  {
    // The block ends the wait cursor before the message about missing files can appear.
    CWaitCursor wait;
    project_.LoadProject(paths.front().c_str());
  }
  GetInitialDialogFolder(project_.Settings().lastProjectFolder, paths.front());
  // The list is read after the load, so it speaks of the project just opened.
  const std::vector<std::wstring>& missing = project_.Media().GetUnopenedPaths();
  if (missing.empty()) return;
  std::wstring text = L"These files of the project could not be opened and are left out of it:\n";
  for (const std::wstring& path : missing) text += L"\n" + path;
  text += L"\n\nSaving the project now saves it without them.";
  project_.ShowMessage(hwnd_, text, UiString(kStringErrorCaption), MB_OK | MB_ICONEXCLAMATION);
}

void CProjectToolbarForm::SaveProject() {
  SaveFileRequest request;
  FillProjectRequest(request, project_);
  std::wstring path;
  IProjectPrompt* prompt = project_.GetPrompt();
  if (!prompt || !prompt->AskSaveFile(GetActiveWindow(), request, path)) return;
  // The result is kept so that the folder is handled after a failed save too, before the user is
  // told.
  const bool saved = project_.SaveProject(path.c_str());
  GetInitialDialogFolder(project_.Settings().lastProjectFolder, path);
  if (!saved)
    project_.ShowMessage(hwnd_, L"The project could not be saved to '" + path + L"'.", UiString(kStringErrorCaption),
                         MB_OK | MB_ICONERROR);
}
