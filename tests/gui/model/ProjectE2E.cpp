// project_e2e: a disc made from a saved project the way Orvelantrix makes it, without
// the window, in two runs so that only the file carries the project from one to the next:
//
//   project_e2e save WORKFOLDER   the model with the default template imports clip1.mpg and
//                                 clip2.mpg of WORKFOLDER (a clip button and a chapter page
//                                 each), adds a second chapter at 2 s to every chapter page,
//                                 and saves WORKFOLDER\project.orvproj (PAL 4:3, output
//                                 folder WORKFOLDER\out\)
//   project_e2e build WORKFOLDER [OUTFOLDER]
//                                 opens the project, readies the output folder (which it is
//                                 asked to create), converts the project into a DVD
//                                 description with its page pictures, writes the build
//                                 record into a fresh shared block, runs builder.exe from
//                                 the product folder and deletes the pictures afterwards;
//                                 OUTFOLDER replaces the project's output folder (a project
//                                 saved by Orvelantrix itself keeps its default one)
//
// Every question is answered Yes and printed. Exit code 0 when the step worked (for build:
// builder.exe ended with 0), else 1; "exit 0x%08X" reports builder.exe's code.
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "BuilderShare.h"
#include "ComUtil.h"
#include "DVDFolder.h"
#include "DVDInfoBuilder.h"
#include "MenuTemplate.h"
#include "ProjectModel.h"
#include "ProjectProperties.h"
#include "SMLayer.h"
#include "ScriptedPrompt.h"
#include "TestEnv.h"

namespace {

constexpr int64_t kSecond = 10000000;

std::string U8(const std::wstring& w) { return orvtest::ToUtf8(w); }

class PrintingPrompt : public ScriptedPrompt {
 public:
  PrintingPrompt() : ScriptedPrompt({IDYES, IDYES, IDYES, IDYES}) {}
  int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override {
    printf("asked: %s\n", U8(text).c_str());
    return ScriptedPrompt::ShowMessage(owner, text, caption, type);
  }
};

int Save(CProjectModel& model, const std::wstring& work) {
  CProjectProperties& project = model.Project();
  model.AddBuiltInTemplates();
  model.StartClipButtons();
  project.SetVideoSystem(kVideoSystemPal);
  project.SetTvType(kTvType4x3);
  project.SetDvdFolder(work + L"out");
  // The video list's item size, which clip buttons take.
  SIZE item = CProjectProperties::ClipItemSizeFor(150, 16, kTvType4x3);
  project.SetClipItemSize(item.cx, item.cy);
  project.AddVideoFiles({work + L"clip1.mpg", work + L"clip2.mpg"}, nullptr);
  std::list<int32_t> order;
  project.GetAssetsOrder(order);
  if (order.size() != 2) {
    printf("the clips were not imported\n");
    return 1;
  }
  for (const auto& entry : project.Menus().Pages()) {
    CMenuPage* page = entry.second.get();
    if (!page->IsChild()) continue;
    std::vector<ClipButtonEdit> edits(1);
    edits[0].position = MediaPosition(2 * kSecond, 50);
    edits[0].timeAsCaption = true;
    project.AddClipButtons(page, edits);
  }
  for (const auto& entry : project.Menus().Pages())
    printf("page %d %s buttons %d\n", int(entry.first), entry.second->IsChild() ? "child" : "top",
           int(entry.second->buttons.Count()));
  std::wstring path = work + L"project.orvproj";
  if (!project.SaveProject(path.c_str())) {
    printf("the project was not saved\n");
    return 1;
  }
  printf("saved %s\n", U8(path).c_str());
  return 0;
}

int Build(CProjectModel& model, const std::wstring& work, const wchar_t* outFolder, PrintingPrompt& prompt) {
  CProjectProperties& project = model.Project();
  model.AddBuiltInTemplates();
  std::wstring path = work + L"project.orvproj";
  if (!project.LoadProject(path.c_str())) {
    printf("the project was not opened\n");
    return 1;
  }
  if (outFolder) project.SetDvdFolder(outFolder);
  CMenuTemplate* menuTemplate = project.GetTemplate(project.GetCurrentTemplate());
  bool withMenus = menuTemplate && menuTemplate->GetKind() == CMenuTemplate::kDefaultMenu;
  printf("opened %s, template %d, menus %d, folder %s\n", U8(project.GetFileName()).c_str(),
         int(project.GetCurrentTemplate()), withMenus ? 1 : 0, U8(project.GetDvdFolder()).c_str());

  CDVDFolder folder(&prompt);
  if (!folder.PrepareDvdFolder(nullptr, project.GetDvdFolder(), uint64_t(project.GetSizeEstimate()))) {
    printf("the output folder was not readied\n");
    return 1;
  }
  CDVDInfoBuilder description(project);
  description.DeleteTempFiles();
  description.Reset();
  description.Build();
  std::shared_ptr<const std::wstring> text = description.GetXmlText();
  if (!text || text->empty()) {
    printf("no description\n");
    return 1;
  }
  orvtest::WriteWholeFile(work + L"description.xml", U8(*text));
  printf("pictures %d\n", int(description.TempFiles().size()));

  CSMLayer block;
  if (block.Create() != 0) {
    printf("no shared block\n");
    return 1;
  }
  CBuilderShare record;
  record.SetName(L"builder.xml");
  record.SetOutputFolder(project.GetDvdFolder().c_str());
  record.SetTitlesetMenuCaption(L"Menu of '%s'");
  record.SetVideoManagerCaption(L"Main menu");
  record.SetTitleCaption(L"Title '%s'");
  record.SetBurnCaption(L"Burning to %s");
  record.SetEraseCaption(L"Erasing %s");
  record.SetVolumeLabel(L"DISC");
  record.SetWholeProgressName(L"wholeProg");
  record.SetBurnDrive(L"");
  record.hasMenus = withMenus;
  record.SetDVDDescription(text->c_str());
  if (!block.WriteObject(record)) {
    printf("cannot write the build record\n");
    return 1;
  }
  std::wstring exe = orvtest::BinDir() + L"builder.exe";
  std::wstring cmd = L"\"" + exe + L"\" " + block.Name();
  std::vector<wchar_t> line(cmd.begin(), cmd.end());
  line.push_back(0);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    printf("cannot start builder.exe\n");
    return 1;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  std::list<std::wstring> pictures = description.TempFiles();
  description.DeleteTempFiles();
  description.Reset();
  int left = 0;
  for (const std::wstring& picture : pictures) left += orvtest::FileExists(picture) ? 1 : 0;
  printf("pictures left %d\n", left);
  printf("exit 0x%08X\n", unsigned(code));
  return code == 0 && left == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool build = argc >= 3 && wcscmp(argv[1], L"build") == 0;
  if (!(argc == 3 && wcscmp(argv[1], L"save") == 0) && !(build && argc <= 4)) {
    fprintf(stderr, "usage: project_e2e save WORKFOLDER | build WORKFOLDER [OUTFOLDER]\n");
    return 2;
  }
  std::wstring work = argv[2];
  if (work.back() != L'\\') work += L'\\';
  com::Initializer com;
  PrintingPrompt prompt;
  CProjectModel model;
  model.Project().SetPrompt(&prompt);
  int result = build ? Build(model, work, argc == 4 ? argv[3] : nullptr, prompt) : Save(model, work);
  fflush(stdout);
  return result;
}
