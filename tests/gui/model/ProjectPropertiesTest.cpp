// The project object: which setter fires which of the fifteen events, call order and
// removal of listeners, the size estimate, display sizes, the asset order, folders and
// the save question.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MenuTemplate.h"
#include "ModelTestSupport.h"
#include "ProjectPrompt.h"
#include "TestEnv.h"

namespace {

using modeltest::AddImage;
using modeltest::AddVideo;
using modeltest::ProjectTest;

// Writes one line per event it hears, prefixed with its own name.
class Recorder {
 public:
  // Only a reference to the log is kept, so the vector must outlive the recorder; two recorders
  // given the same vector interleave their lines in call order.
  Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

  // Hooks one handler to each event of the given project, so an event that should stay silent is
  // noticed as well as one that should fire. Nothing is unhooked here; tests that need it call
  // Remove with the same object and member pointer.
  void Register(CProjectProperties& p) {
    p.TvTypeChanged().Add(this, &Recorder::TvType);
    p.VideoSystemChanged().Add(this, &Recorder::VideoSystem);
    p.AssetOrderChanged().Add(this, &Recorder::Order);
    p.AssetAdded().Add(this, &Recorder::Added);
    p.AssetRemoving().Add(this, &Recorder::Removing);
    p.AssetRemoved().Add(this, &Recorder::Removed);
    p.CurrentAssetChanged().Add(this, &Recorder::CurrentAsset);
    p.AssetChanged().Add(this, &Recorder::Changed);
    p.StepChanged().Add(this, &Recorder::Step);
    p.CurrentMenuChanged().Add(this, &Recorder::CurrentMenu);
    p.MenuContentChanged().Add(this, &Recorder::MenuContent);
    p.SizeEstimateChanged().Add(this, &Recorder::Size);
    p.ProjectReset().Add(this, &Recorder::Reset);
    p.TemplateAdded().Add(this, &Recorder::TemplateAdded);
    p.CurrentTemplateChanged().Add(this, &Recorder::CurrentTemplate);
  }

  void TvType() { Put("TvTypeChanged"); }
  void VideoSystem() { Put("VideoSystemChanged"); }
  void Order(int32_t id, int32_t after) { Put("AssetOrderChanged " + std::to_string(id) + " " + std::to_string(after)); }
  void Added(CMediaAsset* a) { Put("AssetAdded " + std::to_string(a->GetId())); }
  // This event hands over the asset itself, so its id can still be read from it, while
  // AssetRemoved carries only a number.
  void Removing(CMediaAsset* a) { Put("AssetRemoving " + std::to_string(a->GetId())); }
  void Removed(int32_t id) { Put("AssetRemoved " + std::to_string(id)); }
  void CurrentAsset(int32_t id) { Put("CurrentAssetChanged " + std::to_string(id)); }
  void Changed(int32_t id) { Put("AssetChanged " + std::to_string(id)); }
  void Step() { Put("StepChanged"); }
  void CurrentMenu() { Put("CurrentMenuChanged"); }
  void MenuContent() { Put("MenuContentChanged"); }
  void Size() { Put("SizeEstimateChanged"); }
  void Reset() { Put("ProjectReset"); }
  // Writes 1 or 0 for "the id is positive" instead of the id, so the expected line does not depend
  // on which number the template was given.
  void TemplateAdded(CMenuTemplate* t) { Put("TemplateAdded " + std::to_string(t->GetId() > 0)); }
  void CurrentTemplate(int32_t id) { Put("CurrentTemplateChanged " + std::to_string(id)); }

 private:
  // Builds lines such as "A:StepChanged". WhichSetterFiresWhich cuts off two characters, so the
  // name there has to be a single letter.
  void Put(const std::string& line) { log_.push_back(name_ + ":" + line); }
  std::string name_;
  std::vector<std::string>& log_;
};

// Gives a test two recorders writing to one log, which makes the order between listeners visible.
// Neither listens until the test registers it.
class ProjectEvents : public ProjectTest {
 protected:
  ProjectEvents() : first("A", log), second("B", log) {}
  // Declared ahead of the recorders, so it is built before them and destroyed after them.
  std::vector<std::string> log;
  Recorder first, second;
};

// One action on a new project, with the exact events and the modified flag it must leave. The two
// are checked separately because they are independent: SetDvdFolder marks the project modified
// without an event, and SetCurrentAsset fires without marking it.
struct EventCase {
  const char* name;
  // May be null, in which case the action runs on a project as constructed.
  std::function<void(CProjectProperties&)> prepare;  // before the listeners listen
  std::function<void(CProjectProperties&)> act;
  // An empty list demands silence; it does not mean that the events are unchecked.
  std::vector<std::string> events;                  // what listener A hears, in order
  bool modified;
};

// The table is built on the first call and kept in a static, so the returned reference stays
// valid.
const std::vector<EventCase>& EventCases() {
  static const std::vector<EventCase> cases = {
      {"SetTvType on change", nullptr, [](CProjectProperties& p) { p.SetTvType(kTvType4x3); }, {"TvTypeChanged"},
       true},
      {"SetTvType unchanged", nullptr, [](CProjectProperties& p) { p.SetTvType(kTvType16x9); }, {}, false},
      {"SetVideoSystem on change", nullptr, [](CProjectProperties& p) { p.SetVideoSystem(kVideoSystemPal); },
       {"VideoSystemChanged"}, true},
      {"SetVideoSystem unchanged", nullptr, [](CProjectProperties& p) { p.SetVideoSystem(kVideoSystemNtsc); }, {},
       false},
      {"SetCurrentAsset always", nullptr, [](CProjectProperties& p) { p.SetCurrentAsset(-1); },
       {"CurrentAssetChanged -1"}, false},
      {"SetCurrentStep always", nullptr, [](CProjectProperties& p) { p.SetCurrentStep(0); }, {"StepChanged"}, false},
      {"SetCurrentMenu with the current id", nullptr,
       [](CProjectProperties& p) { p.SetCurrentMenu(p.GetCurrentMenu()); }, {"CurrentMenuChanged"}, false},
      {"SetCurrentTemplate always", nullptr, [](CProjectProperties& p) { p.SetCurrentTemplate(-1); },
       {"CurrentTemplateChanged -1"}, false},
      {"AddTemplate", nullptr, [](CProjectProperties& p) { p.AddTemplate(std::make_unique<CNoMenuTemplate>()); },
       {"TemplateAdded 1"}, false},
      {"SetDvdFolder fires nothing", nullptr, [](CProjectProperties& p) { p.SetDvdFolder(L"D:\\out"); }, {}, true},
      {"AddMenu fires nothing", nullptr, [](CProjectProperties& p) { p.AddMenu(nullptr, -1); }, {}, true},
      {"ModifyAsset on a video",
       [](CProjectProperties& p) { AddVideo(p, 5, L"C:\\v\\a.mpg", 600000000); },
       [](CProjectProperties& p) {
         // The mask names the fields to be taken from the edit. Two fields changed in one call
         // still give a single AssetChanged.
         AssetEdit edit;
         edit.mask = AssetEdit::kInterlaced | AssetEdit::kFieldOrder;
         edit.interlaced = true;
         edit.fieldOrder = 2;
         p.ModifyAsset(5, edit);
       },
       {"AssetChanged 5"}, true},
      {"ModifyAsset with an empty mask", [](CProjectProperties& p) { AddVideo(p, 5, L"C:\\v\\a.mpg", 600000000); },
       [](CProjectProperties& p) { p.ModifyAsset(5, AssetEdit()); }, {}, true},
      {"ModifyAsset on an image",
       [](CProjectProperties& p) { AddImage(p, 6, modeltest::SolidPicture(4, 4, 0)); },
       [](CProjectProperties& p) {
         // An image with a non-empty mask fires nothing, yet the project counts as modified. Only
         // an unknown id leaves the flag alone.
         AssetEdit edit;
         edit.mask = AssetEdit::kInterlaced;
         p.ModifyAsset(6, edit);
       },
       {}, true},
      {"ModifyAsset unknown id", nullptr, [](CProjectProperties& p) { p.ModifyAsset(42, AssetEdit()); }, {}, false},
      {"RemoveAsset", [](CProjectProperties& p) { AddVideo(p, 5, L"C:\\v\\a.mpg", 600000000); },
       [](CProjectProperties& p) { p.RemoveAsset(5); },
       {"AssetRemoving 5", "AssetRemoved 5", "SizeEstimateChanged"}, true},
      {"RemoveAsset unknown id", nullptr, [](CProjectProperties& p) { p.RemoveAsset(42); }, {}, false},
      {"UpdateSizeEstimate", nullptr, [](CProjectProperties& p) { p.UpdateSizeEstimate(); }, {"SizeEstimateChanged"},
       false},
      {"NewProject", nullptr, [](CProjectProperties& p) { p.NewProject(); }, {"ProjectReset", "SizeEstimateChanged"},
       false},
      {"MenuContentChanged by AddClipButtons on the current page", nullptr,
       [](CProjectProperties& p) {
         // Even an empty list of buttons fires the event and marks the project modified, as long
         // as the page is the current one.
         std::vector<ClipButtonEdit> none;
         p.AddClipButtons(p.GetMenu(p.GetCurrentMenu()), none);
       },
       {"MenuContentChanged"}, true},
  };
  return cases;
}

TEST_F(ProjectEvents, WhichSetterFiresWhich) {
  for (const EventCase& c : EventCases()) {
    SCOPED_TRACE(c.name);
    CProjectProperties fresh;  // the current project for this case
    if (c.prepare) c.prepare(fresh);
    // Preparing a case may have marked the project, so the flag is cleared here; what is read at
    // the end then comes from the action alone.
    fresh.SetModified(false);
    // The log belongs to the fixture and outlives one turn of the loop, so lines of the previous
    // case would otherwise be counted again.
    log.clear();
    Recorder a("A", log);
    // Registered after the preparation, so the events of adding an asset are not heard.
    a.Register(fresh);
    c.act(fresh);
    std::vector<std::string> heard;
    for (const std::string& line : log) heard.push_back(line.substr(2));  // without "A:"
    // Comparing whole vectors catches a wrong order and surplus events too, not just missing ones.
    EXPECT_EQ(c.events, heard);
    EXPECT_EQ(c.modified, fresh.IsModified());
  }
}

// Listeners are called newest first: B registered second and hears both events before A. The two
// events themselves stay in the order of the setter calls.
TEST_F(ProjectEvents, ListenerRegisteredLastIsCalledFirst) {
  first.Register(project);
  second.Register(project);
  project.SetTvType(kTvType4x3);
  // No asset with id 3 exists in this test; the event still fires and passes the number on.
  project.SetCurrentAsset(3);
  EXPECT_EQ((std::vector<std::string>{"B:TvTypeChanged", "A:TvTypeChanged", "B:CurrentAssetChanged 3",
                                      "A:CurrentAssetChanged 3"}),
            log);
}

// Remove returns 0 when it took a listener out and 1 when nothing matched. A match needs both the
// object and the member function, so a right object with a wrong member removes nothing.
TEST_F(ProjectEvents, RemovalTakesTheMatchingNodeOnly) {
  first.Register(project);
  second.Register(project);
  EXPECT_EQ(0, project.StepChanged().Remove(&first, &Recorder::Step));
  EXPECT_EQ(1, project.StepChanged().Remove(&first, &Recorder::Step));   // gone already
  EXPECT_EQ(1, project.StepChanged().Remove(&second, &Recorder::Reset));  // member it never registered there
  // The cast gives the null pointer a type to go with the member pointer. A null object matches no
  // listener and is reported like any other miss.
  EXPECT_EQ(1, project.ProjectReset().Remove(static_cast<Recorder*>(nullptr), &Recorder::Reset));
  // Only B answers, which shows that the failed removals above left its entry in place.
  project.SetCurrentStep(1);
  EXPECT_EQ(std::vector<std::string>{"B:StepChanged"}, log);
  EXPECT_EQ(0, project.StepChanged().Remove(&second, &Recorder::Step));
  EXPECT_EQ(1, project.StepChanged().Remove(&second, &Recorder::Step));  // empty list
  EXPECT_EQ(0u, project.StepChanged().Count());
}

// Durations count 100 ns units and are cut to whole seconds, so 60.9 s counts as 60. Video gives
// 60 x 750000 = 45000000 bytes, and 5 % on top makes 47250000. Sound adds 56000 bytes a second
// before the 5 %: 60 x 806000 x 1.05 = 50778000.
TEST_F(ProjectTest, SizeEstimateTable) {
  struct Clip {
    int64_t duration;
    bool audio;
  };
  struct Case {
    const char* name;
    std::vector<Clip> clips;
    // For two clips the sum is written out: 10 s without sound is 10 x 750000 x 1.05 = 7875000,
    // added to the first clip's bytes.
    int64_t bytes;
  } cases[] = {
      {"empty project", {}, 0},
      {"one 60.9 s clip with audio", {{609000000, true}}, 50778000},
      {"no audio: s x 6000 x 1000 / 8 plus 5 %", {{609000000, false}}, 47250000},
      {"unknown duration adds nothing", {{MediaPosition::kUnsetTime, true}}, 0},
      {"two clips add up", {{609000000, true}, {100000000, false}}, 50778000 + 7875000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectProperties p;
    // The clips go straight into the media; the order is set as the project file sets it.
    int32_t id = 100;
    std::list<int32_t> ids;
    for (const Clip& clip : c.clips) {
      AddVideo(p, id, L"C:\\v\\clip.mpg", clip.duration, clip.audio);
      ids.push_back(id++);
    }
    p.SetAssetsOrder(ids);
    // The estimate is asked for explicitly after the order is set, so the test does not rely on
    // SetAssetsOrder to refresh it.
    p.UpdateSizeEstimate();
    EXPECT_EQ(c.bytes, p.GetSizeEstimate());
  }
}

// The letterbox is a band of three quarters of the frame height, centred: 480 x 3 / 4 = 360 leaves
// 60 above and below, 576 gives 432 and 72. It does not depend on the TV type. The display size
// does: 576 x 16 / 9 = 1024, and 480 x 16 / 9 = 853.3 becomes 854.
TEST_F(ProjectTest, DisplaySizeFrameAndLetterboxTable) {
  struct Case {
    // The last two rows use values outside the known ones. An unknown system empties all three
    // results; an unknown TV type empties only the display size, since frame and letterbox follow
    // from the system.
    int32_t system, tv;
    SIZE display;
    RECT frame, letterbox;
  } cases[] = {
      {kVideoSystemNtsc, kTvType4x3, {720, 540}, {0, 0, 720, 480}, {0, 60, 720, 420}},
      {kVideoSystemNtsc, kTvType16x9, {854, 480}, {0, 0, 720, 480}, {0, 60, 720, 420}},
      {kVideoSystemPal, kTvType4x3, {768, 576}, {0, 0, 720, 576}, {0, 72, 720, 504}},
      {kVideoSystemPal, kTvType16x9, {1024, 576}, {0, 0, 720, 576}, {0, 72, 720, 504}},
      {7, kTvType16x9, {0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {kVideoSystemPal, 9, {0, 0}, {0, 0, 720, 576}, {0, 72, 720, 504}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.system) + "/" + std::to_string(c.tv));
    CProjectProperties p;
    p.SetVideoSystem(c.system);
    p.SetTvType(c.tv);
    SIZE size = p.GetDisplaySize();
    RECT frame, box;
    p.GetFrameRect(frame);
    p.GetLetterboxRect(box);
    EXPECT_EQ(c.display.cx, size.cx);
    EXPECT_EQ(c.display.cy, size.cy);
    EXPECT_TRUE(EqualRect(&frame, &c.frame));
    EXPECT_TRUE(EqualRect(&box, &c.letterbox));
  }
}

// A new project has no asset or template selected, which reads as -1, but already owns a root menu
// that is also the current one. Building these defaults must not mark it modified, or closing an
// untouched project would ask to save.
TEST_F(ProjectTest, ConstructionDefaults) {
  SIZE frame = project.GetMenuFrameSize();
  EXPECT_EQ(854, frame.cx);  // NTSC 16:9
  EXPECT_EQ(480, frame.cy);
  EXPECT_EQ(kVideoSystemNtsc, project.GetVideoSystem());
  EXPECT_EQ(kTvType16x9, project.GetTvType());
  EXPECT_EQ(-1, project.GetCurrentAsset());
  EXPECT_EQ(-1, project.GetCurrentTemplate());
  EXPECT_EQ(project.Menus().RootId(), project.GetCurrentMenu());
  EXPECT_NE(nullptr, project.GetMenu(project.GetCurrentMenu()));
  EXPECT_TRUE(project.needBurn);
  EXPECT_TRUE(project.shutdownPrompt);
  EXPECT_FALSE(project.IsModified());
  EXPECT_EQ(L"Untitled.orvproj", project.GetFileName());
}

TEST_F(ProjectTest, MinimisedEditorFrameReadsAsTheDisplaySize) {
  // An empty frame size stands for "not known", so the getter falls back to the display size of
  // the current system and TV type.
  project.SetMenuFrameSize(0, 0);
  SIZE frame = project.GetMenuFrameSize();
  EXPECT_EQ(854, frame.cx);
  EXPECT_EQ(480, frame.cy);
  // One zero side is enough to drop the pair: the width reads 854, not the 640 just set.
  project.SetMenuFrameSize(640, 0);
  EXPECT_EQ(854, project.GetMenuFrameSize().cx);
  project.SetMenuFrameSize(640, 360);
  EXPECT_EQ(640, project.GetMenuFrameSize().cx);
}

// For a client height of 110 and text of 16 the picture is 110 - 16 - 16 = 78 high, so the item is
// 78 + 16 + 2 = 96. Its width is 78 x 16 / 9 = 138.67, cut to 138, or 78 x 4 / 3 = 104.
TEST(ClipItemSize, FollowsTheVideoList) {
  // Picture height = client height - caption text - 16; the item adds the caption and 2.
  struct Case {
    int clientHeight, textHeight;
    int32_t tvType;
    int width, height;
  } const kCases[] = {
      {110, 16, kTvType16x9, 138, 96},  // the product strip
      {110, 16, kTvType4x3, 104, 96},
      {130, 16, kTvType16x9, 174, 116},
      {130, 16, kTvType4x3, 130, 116},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.clientHeight) + (c.tvType == kTvType4x3 ? " 4:3" : " 16:9"));
    SIZE item = CProjectProperties::ClipItemSizeFor(c.clientHeight, c.textHeight, c.tvType);
    EXPECT_EQ(c.width, item.cx);
    EXPECT_EQ(c.height, item.cy);
  }
}

// An anchor of -1 moves the asset to the front. An anchor that is not in the list, or the asset
// itself, sends it to the end: 5 after 42 and 5 after 5 both give 7, 9, 5. An id that is not in
// the list changes nothing and stays silent.
TEST_F(ProjectTest, MoveAssetTable) {
  struct Case {
    int32_t id, after;
    std::list<int32_t> order;
    bool fires;
  } cases[] = {
      {9, -1, {9, 5, 7}, true}, {5, 7, {7, 5, 9}, true}, {5, 42, {7, 9, 5}, true},
      {5, 5, {7, 9, 5}, true},  {4, 5, {5, 7, 9}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " after " + std::to_string(c.after));
    CProjectProperties p;
    // Setting the whole order leaves the modified flag clear; the row with the unknown id depends
    // on that. It also comes before the recorder is registered, so the log holds only what
    // MoveAsset fires.
    p.SetAssetsOrder({5, 7, 9});
    std::vector<std::string> log;
    Recorder r("A", log);
    r.Register(p);
    p.MoveAsset(c.id, c.after);
    std::list<int32_t> order;
    p.GetAssetsOrder(order);
    EXPECT_EQ(c.order, order);
    EXPECT_EQ(c.fires, !log.empty());
    EXPECT_EQ(c.fires, p.IsModified());
  }
}

// Outer blanks are trimmed, inner ones kept, and a closing backslash is added only where it is
// missing. An empty folder therefore becomes a single backslash, not an empty string.
TEST_F(ProjectTest, DvdFolderTable) {
  struct Case {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"  D:\\Out dir  ", L"D:\\Out dir\\"},
      {L"D:\\Out\\", L"D:\\Out\\"},
      {L"", L"\\"},
  };
  for (const Case& c : cases) {
    project.SetDvdFolder(c.in);
    EXPECT_EQ(c.out, project.GetDvdFolder());
  }
}

TEST_F(ProjectTest, FoldersAfterInitialisation) {
  project.Initialize();
  EXPECT_FALSE(project.GetProgramFolder().empty());
  EXPECT_EQ(L'\\', project.GetProgramFolder().back());
  EXPECT_EQ(L'\\', project.GetTempFolder().back());
  const std::wstring& dvd = project.GetDvdFolder();
  // The tail compared next is 11 characters long. Stopping here on a shorter string keeps the
  // unsigned subtraction from wrapping round.
  ASSERT_GE(dvd.size(), 11u);
  EXPECT_EQ(L"\\DvdFolder\\", dvd.substr(dvd.size() - 11));
  std::wstring temp;
  ASSERT_TRUE(project.GetTempFilePath(temp));
  // The call creates the file as well as naming it, which is why the test deletes it at the end.
  EXPECT_TRUE(orvtest::FileExists(temp));
  // A find position of 0 means that the path begins with the temp folder.
  EXPECT_EQ(0u, temp.find(project.GetTempFolder()));
  DeleteFileW(temp.c_str());
}

TEST(InitialDialogFolder, ExistingFolderFileOrNothing) {
  std::wstring dir = orvtest::MakeScratchDir(L"dialogs");
  std::wstring file = dir + L"p.orvproj";
  ASSERT_TRUE(orvtest::WriteWholeFile(file, "x"));
  // A marker value: it shows whether the function wrote to its output, and is set again before
  // each call.
  std::wstring folder = L"unchanged";
  // The folder is passed without its closing backslash and must come back with it. The file in the
  // next call yields the folder that holds it.
  GetInitialDialogFolder(folder, dir.substr(0, dir.size() - 1));
  EXPECT_EQ(dir, folder);
  folder = L"unchanged";
  GetInitialDialogFolder(folder, file);
  EXPECT_EQ(dir, folder);
  folder = L"unchanged";
  // A path that does not exist leaves the output untouched, although its parent folder does exist.
  GetInitialDialogFolder(folder, dir + L"nothing-here.orvproj");
  EXPECT_EQ(L"unchanged", folder);
}

// Scripted answers, and a project file that is written as a fixed text.
class ScriptedPrompt : public IProjectPrompt {
 public:
  int ShowMessage(HWND, const std::wstring& text, const std::wstring&, UINT) override {
    messages.push_back(text);
    return answer;
  }
  bool AskSaveFile(HWND, const SaveFileRequest& request, std::wstring& path) override {
    ++dialogs;
    extension = request.defaultExtension;
    // An empty savePath plays the user cancelling the dialog; the dialog is counted and its
    // extension noted even then.
    if (savePath.empty()) return false;
    path = savePath;
    return true;
  }
  int answer = IDCANCEL;
  std::wstring savePath;
  std::wstring extension;
  std::vector<std::wstring> messages;
  int dialogs = 0;
};

// Returns the same text for any project, so the save tests depend on how often a save is asked for
// and not on the real format.
class FixedFormat : public IProjectFileFormat {
 public:
  bool SaveProjectToXML(CProjectProperties&, std::wstring& text) override {
    ++saves;
    text = L"<DvdPrjInfo/>";
    return true;
  }
  bool LoadProjectFromXML(CProjectProperties&, IXMLDOMDocument*) override { return true; }
  int saves = 0;
};

// The result tells the caller whether it may go on. No goes on without saving, Cancel in either
// box stops, and Yes goes on only after a file was chosen and written. With nothing modified the
// scripted Yes is never asked for.
TEST_F(ProjectTest, AskSaveChangesTable) {
  std::wstring dir = orvtest::MakeScratchDir(L"asksave");
  struct Case {
    const char* name;
    bool modified;
    int answer;
    bool chooseFile;
    bool result;
    int messages, dialogs, saves;
  } cases[] = {
      {"unmodified: no question", false, IDYES, true, true, 0, 0, 0},
      {"Cancel", true, IDCANCEL, true, false, 1, 0, 0},
      {"No", true, IDNO, true, true, 1, 0, 0},
      {"Yes, then Cancel in the dialog", true, IDYES, false, false, 1, 1, 0},
      {"Yes and a file", true, IDYES, true, true, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectProperties p;
    ScriptedPrompt prompt;
    FixedFormat format;
    p.SetPrompt(&prompt);
    p.SetFileFormat(&format);
    p.SetModified(c.modified);
    prompt.answer = c.answer;
    // Left empty in the other case, which makes the scripted dialog answer as cancelled.
    if (c.chooseFile) prompt.savePath = dir + L"Saved.orvproj";
    EXPECT_EQ(c.result, p.AskSaveChanges(nullptr));
    EXPECT_EQ(size_t(c.messages), prompt.messages.size());
    EXPECT_EQ(c.dialogs, prompt.dialogs);
    EXPECT_EQ(c.saves, format.saves);
    // A completed save also takes over the file name, clears the modified flag and remembers the
    // folder, closing backslash included.
    if (c.saves) {
      EXPECT_EQ(L"orvproj", prompt.extension);
      EXPECT_EQ(L"Saved.orvproj", p.GetFileName());
      EXPECT_FALSE(p.IsModified());
      EXPECT_EQ(dir, p.Settings().lastProjectFolder);
    }
  }
}

// With no way to ask, the call answers as if the user had cancelled, so a caller cannot throw away
// changes nobody was asked about.
TEST_F(ProjectTest, NoPromptMeansNothingIsDiscarded) {
  project.SetModified(true);
  EXPECT_FALSE(project.AskSaveChanges(nullptr));
}

TEST_F(ProjectTest, VideoFileLimit) {
  ScriptedPrompt prompt;
  project.SetPrompt(&prompt);
  // The limit is measured on the asset order: these hundred ids have no assets behind them and
  // still fill the project.
  std::list<int32_t> hundred;
  for (int32_t i = 0; i < 100; ++i) hundred.push_back(1000 + i);
  project.SetAssetsOrder(hundred);
  project.AddVideoFiles({L"C:\\none\\a.mpg", L"C:\\none\\b.mpg"}, nullptr);
  // The single message is about the limit and not about the paths, although neither file exists,
  // so the limit is tested before a file is opened.
  ASSERT_EQ(1u, prompt.messages.size());
  EXPECT_EQ(L"Cannot add more than 100 video files.", prompt.messages[0]);
}

TEST_F(ProjectTest, FilesThatCannotBeAddedAreListedInOneMessage) {
  ScriptedPrompt prompt;
  project.SetPrompt(&prompt);
  project.AddVideoFiles({L"C:\\none\\a.mpg", L"C:\\none\\b.mpg"}, nullptr);
  ASSERT_EQ(1u, prompt.messages.size());
  const std::wstring& text = prompt.messages[0];
  // Each line is a path, " - " and a reason. Lines are separated by a newline, with none after the
  // last one.
  EXPECT_EQ(0u, text.find(L"C:\\none\\a.mpg - "));
  EXPECT_NE(std::wstring::npos, text.find(L"\nC:\\none\\b.mpg - "));
  EXPECT_NE(L'\n', text.back());
}

}  // namespace
