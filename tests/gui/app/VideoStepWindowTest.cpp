// The video step through the real windows from the real skin: the video page (102) and
// the disc-usage bar (105) on a host window as the main frame holds them, with a prompt
// of the real dialogs (message boxes, Wine's open and save dialogs), used by a person
// from a second thread with SendInput and keys while this thread runs the windows'
// messages. Clips come from make_video_clips.sh (native ffmpeg); the saved project files
// are read back as text. Screenshots stay as artefacts in the test's folder.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AppPrompt.h"
#include "AppTestSupport.h"
#include "ClipPropertiesForm.h"
#include "DibBitmap.h"
#include "DiscUsageForm.h"
#include "MainFrame.h"
#include "ProjectFile.h"
#include "ProjectPrompt.h"
#include "ProjectProperties.h"
#include "TestEnv.h"
#include "UIResManager.h"
#include "VideoAsset.h"
#include "VideoInfoForm.h"
#include "VideoListCtrl.h"
#include "VideoPageForm.h"
#include "WindowDriver.h"

namespace {

// A path as the dialogs and messages show it (the environment may give Unix forms).
std::wstring Full(const std::wstring& path) {
  wchar_t buffer[MAX_PATH * 2];
  DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 2, buffer, nullptr);
  return n && n < MAX_PATH * 2 ? std::wstring(buffer, n) : path;
}

std::wstring ClipsDir() { return Full(orvtest::EnvDir(L"ORV_BUILD_DIR") + L"\\tests\\data\\video\\"); }

std::string Narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s += char(c < 128 ? c : '?');
  return s;
}

std::string ReadText(const std::wstring& path) {
  std::string bytes;
  orvtest::ReadWholeFile(path, bytes);
  return bytes;
}

// The text between <tag> and </tag> of the first such element, "" for an empty one,
// "-" when there is none.
std::string ElementText(const std::string& xml, const std::string& tag) {
  size_t open = xml.find("<" + tag + ">");
  if (open == std::string::npos) return xml.find("<" + tag + "/>") != std::string::npos ? "" : "-";
  open += tag.size() + 2;
  return xml.substr(open, xml.find("</" + tag + ">", open) - open);
}

// Types into a file dialog's name box once the dialog has made it, then presses Open.
bool Fill(HWND dialog, const std::wstring& text) {
  return drive::WaitUntil([&] { return drive::FillFileDialog(dialog, text); });
}

// A message box that shows within a moment, answered OK: its text (none: empty).
std::wstring AnswerAnyMessage() {
  drive::MessageBoxView box;
  if (!drive::WaitForMessageBox(0, box, 1500)) return std::wstring();
  drive::Answer(box, IDOK);
  drive::CancelDialogs(0);  // a file dialog that complained stays open otherwise
  return box.text.empty() ? L"(a message without text)" : box.text;
}

// The main frame's part here: a top-level window holding the page and the usage bar.
class Host : public UIWindow {
 public:
  Host() {
    static UIWindowClass cls;
    Create(cls, nullptr, RECT{0, 0, 1100, 760}, L"video step host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  }
  ~Host() override { Destroy(); }
  UI_BEGIN_MSG_MAP(Host)
  UI_END_MSG_MAP()
};

class VideoStep : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { apptest::LoadProductSkin(); }
  void SetUp() override {
    project.SetFileFormat(&file);
    project.SetPrompt(&dialogs);
    project.Settings().lastVideoFolder = ClipsDir();
    scratch = Full(orvtest::MakeScratchDir(L"video_step"));
    if (scratch.empty() || scratch.back() != L'\\') scratch += L'\\';
    project.Settings().lastProjectFolder = scratch;
    ASSERT_TRUE(page.CreateForm(host.Handle(), false));
    ShowWindow(page.Handle(), SW_SHOW);
    ASSERT_TRUE(usage.CreateForm(host.Handle(), false));
    RECT r = {};
    GetWindowRect(page.Handle(), &r);
    SetWindowPos(usage.Handle(), nullptr, 0, r.bottom - r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    drive::Pump(100);
  }
  void TearDown() override { drive::CancelDialogs(0); }

  CVideoListCtrl& List() { return *page.VideoList().List(); }
  HWND ListWindow() { return List().Handle(); }
  int32_t ClipId(int index) { return List().GetItemData(index); }
  HWND Control(int id) { return drive::FindControl(host.Handle(), id); }
  std::wstring Label(int id) { return drive::Text(Control(id)); }

  // Adds the files as the drop or the dialog would, without asking anything.
  void AddClips(const std::vector<std::wstring>& names) {
    std::vector<std::wstring> paths;
    for (const auto& n : names) paths.push_back(ClipsDir() + n);
    project.AddVideoFiles(paths, host.Handle());
    drive::Pump(50);
  }

  // The middle and the top-left of item i's picture on the screen.
  POINT ItemCentre(int i) {
    POINT p = PictureOrigin(i);
    p.x += List().Layout().pictureWidth / 2;
    p.y += List().Layout().pictureHeight / 2;
    return p;
  }
  POINT PictureOrigin(int i) {
    POINT p = {List().Layout().pitch * i - List().GetScrollPosition() + CItemListCtrl::kSideMargin,
               CItemListCtrl::kTopMargin};
    ClientToScreen(ListWindow(), &p);
    return p;
  }

  // Saves through the toolbar's button and Wine's save dialog; the saved text.
  std::string SaveThroughToolbar(const std::wstring& name) {
    const std::wstring path = scratch + name;
    drive::WhilePumping([&] {
      ASSERT_TRUE(drive::Click(Control(CProjectToolbarForm::kSave)));
      HWND dialog = drive::WaitForFileDialog(0, L"Save As");
      ASSERT_TRUE(dialog);
      ASSERT_TRUE(Fill(dialog, path));
    });
    drive::Pump(50);
    return ReadText(path);
  }

  CProjectFile file;
  CProjectProperties project;
  CAppPrompt dialogs;
  Host host;
  CVideoPageForm page{project};
  CDiscUsageForm usage;
  std::wstring scratch;
};

// What the screen shows in a rectangle, read with GDI from the screen itself (x, y in
// screen coordinates); the screenshots with import stay as the artefacts to look at.
class ScreenGrab {
 public:
  explicit ScreenGrab(const RECT& r) : rect_(r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    pixels_.resize(size_t(w) * h);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    memcpy(pixels_.data(), bits, pixels_.size() * 4);
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }
  // The pixel as a COLORREF (red in the low byte), like CDibBitmap::GetPixel.
  int32_t GetPixel(int x, int y) const {
    const uint32_t v = pixels_[size_t(y - rect_.top) * (rect_.right - rect_.left) + (x - rect_.left)];
    return int32_t(RGB((v >> 16) & 255, (v >> 8) & 255, v & 255));
  }

 private:
  RECT rect_;
  std::vector<uint32_t> pixels_;
};

// How many different colours the rectangle of a screenshot holds (up to a limit).
size_t Colours(const ScreenGrab& shot, const RECT& r) {
  std::vector<int32_t> seen;
  for (int y = r.top; y < r.bottom; y += 2)
    for (int x = r.left; x < r.right; x += 2) {
      int32_t c = shot.GetPixel(x, y);
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
      if (seen.size() > 64) return seen.size();
    }
  return seen.size();
}

TEST_F(VideoStep, AddThreeFilesInOneDialog) {
  const std::wstring usageBefore = Label(1007);
  drive::WhilePumping([&] {
    ASSERT_TRUE(drive::Click(Control(CVideoListForm::kAdd)));
    HWND dialog = drive::WaitForFileDialog(0, L"Open");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Fill(dialog, L"\"pal169.mpg\" \"notes.avi\" \"ntsc43.mpg\""));
    drive::MessageBoxView box;
    ASSERT_TRUE(drive::WaitForMessageBox(0, box));
    // One message, naming the file that is no video, and only it.
    EXPECT_NE(box.text.find(L"notes.avi"), std::wstring::npos) << Narrow(box.text);
    EXPECT_EQ(box.text.find(L"pal169"), std::wstring::npos) << Narrow(box.text);
    drive::Answer(box, IDOK);
    drive::Settle(host.Handle());
    EXPECT_TRUE(drive::NoMessageBox(0));
  });
  drive::Pump(100);
  ASSERT_EQ(List().GetItemCount(), 2);
  EXPECT_EQ(List().ItemAt(0).caption, L"pal169");
  EXPECT_EQ(List().ItemAt(1).caption, L"ntsc43");

  // The last clip added is the current one; the panel shows its facts.
  EXPECT_EQ(project.GetCurrentAsset(), ClipId(1));
  EXPECT_EQ(Label(CVideoInfoForm::kWidth), L"720");
  EXPECT_EQ(Label(CVideoInfoForm::kHeight), L"480");
  EXPECT_EQ(Label(CVideoInfoForm::kVideoCodec), L"mpeg2video");
  EXPECT_EQ(Label(CVideoInfoForm::kAudioCodec), L"mp2");
  EXPECT_EQ(Label(CVideoInfoForm::kLength).substr(0, 7), L"00:00:0");
  EXPECT_NE(Label(1007), usageBefore);  // the disc-usage bar grew

  // Both items show their thumbnails: many colours where each picture is.
  ASSERT_TRUE(drive::Screenshot(L"video_step_two_clips"));
  const ItemListLayout& l = List().Layout();
  for (int i = 0; i < 2; ++i) {
    POINT o = PictureOrigin(i);
    const RECT picture = {o.x, o.y, o.x + l.pictureWidth, o.y + l.pictureHeight};
    EXPECT_GT(Colours(ScreenGrab(picture), picture), 8u) << i;
  }
  // The panel shows the first clip once it is clicked.
  drive::WhilePumping([&] { drive::ClickAt(ItemCentre(0)); });
  drive::Pump(50);
  EXPECT_EQ(Label(CVideoInfoForm::kHeight), L"576");
}

TEST_F(VideoStep, ReorderByDragReachesTheSavedProject) {
  AddClips({L"pal169.mpg", L"ntsc43.mpg", L"hd720.mp4"});
  ASSERT_EQ(List().GetItemCount(), 3);
  const int32_t a = ClipId(0), b = ClipId(1), c = ClipId(2);
  ASSERT_TRUE(drive::Screenshot(L"video_step_three_clips"));

  // The third clip dragged into the gap before the second.
  drive::WhilePumping([&] {
    POINT from = ItemCentre(2);
    POINT to = ItemCentre(1);
    to.x -= List().Layout().pitch / 2 - 5;
    drive::Drag(from, to, 12);
  });
  drive::Pump(50);
  ASSERT_EQ(ClipId(0), a);
  ASSERT_EQ(ClipId(1), c);
  ASSERT_EQ(ClipId(2), b);
  EXPECT_EQ(project.GetCurrentAsset(), c);
  EXPECT_FALSE(List().DragImageWindow());

  const std::string saved = SaveThroughToolbar(L"order.orvproj");
  const std::string order = ElementText(saved, "AssetsOrder");
  EXPECT_EQ(order, std::to_string(a) + "," + std::to_string(c) + "," + std::to_string(b)) << saved;
}

TEST_F(VideoStep, ClipPropertiesChangeTheThumbnailAtOnceAndCancelRestoresIt) {
  AddClips({L"pal169.mpg"});
  ASSERT_EQ(List().GetItemCount(), 1);
  CVideoAsset* clip = project.GetVideoAsset(ClipId(0));
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->GetDisplayAspect(), AspectPair(16, 9));
  const POINT o = PictureOrigin(0);
  const int h = List().Layout().pictureHeight;
  // The picture's fourth column: the clip itself at 16:9, the space around a 4:3 frame
  // once the clip has square pixels.
  auto columnIsOutside = [&]() {
    const ScreenGrab shot(RECT{o.x, o.y, o.x + 8, o.y + h});
    int outside = 0;
    for (int y = 0; y < h; ++y)
      if ((shot.GetPixel(o.x + 3, o.y + y) & 0xFFFFFF) == (CVideoListCtrl::kOutsideColour & 0xFFFFFF)) ++outside;
    return outside == h;
  };

  project.SetModified(false);
  bool wideOutside = false, squareOutside = false;
  drive::WhilePumping([&] {
    ASSERT_TRUE(drive::Click(Control(CVideoInfoForm::kProperties)));
    HWND dialog = drive::WaitFor([] { return drive::FindWindowWithControl(0, CClipPropertiesForm::kAspectSquare); });
    ASSERT_TRUE(dialog);
    drive::CancelOnExit cancel{dialog};
    drive::Settle(dialog);
    EXPECT_EQ(SendMessageW(drive::FindControl(dialog, CClipPropertiesForm::kAspect16x9), BM_GETCHECK, 0, 0),
              BST_CHECKED);
    ASSERT_TRUE(drive::Screenshot(L"clip_properties_16x9"));
    wideOutside = columnIsOutside();
    ASSERT_TRUE(drive::Click(drive::FindControl(dialog, CClipPropertiesForm::kAspectSquare)));
    // The click is in the dialog's input queue, behind any message sent to it: the
    // thumbnail is looked at until it changed.
    squareOutside = drive::WaitUntil(columnIsOutside, 5000);
    drive::Settle(dialog, 300);
    ASSERT_TRUE(drive::Screenshot(L"clip_properties_1x1"));
    ASSERT_TRUE(drive::Click(drive::FindControl(dialog, IDCANCEL)));
    drive::WaitUntil([&] { return !IsWindow(dialog); });
  });
  drive::Pump(100);
  ASSERT_TRUE(drive::Screenshot(L"clip_properties_cancelled"));
  EXPECT_FALSE(wideOutside);
  EXPECT_TRUE(squareOutside);  // the thumbnail changed while the dialog was open
  EXPECT_FALSE(columnIsOutside());
  EXPECT_EQ(clip->GetDisplayAspect(), AspectPair(16, 9));

  // Opened and closed with OK or Cancel without a choice: nothing changed, nothing to save.
  const MediaPosition duration = clip->GetDuration();
  for (int button : {IDOK, IDCANCEL}) {
    project.SetModified(false);
    drive::WhilePumping([&] {
      ASSERT_TRUE(drive::Click(Control(CVideoInfoForm::kProperties)));
      HWND dialog = drive::WaitFor([] { return drive::FindWindowWithControl(0, CClipPropertiesForm::kAspectSquare); });
      ASSERT_TRUE(dialog);
      drive::CancelOnExit cancel{dialog};
      drive::Settle(dialog);
      EXPECT_EQ(drive::Text(drive::FindControl(dialog, CClipPropertiesForm::kLength)),
                CClipPropertiesForm::LengthText(duration));
      ASSERT_TRUE(drive::Click(drive::FindControl(dialog, button)));
      drive::WaitUntil([&] { return !IsWindow(dialog); });
    });
    EXPECT_FALSE(project.IsModified()) << button;
    EXPECT_EQ(clip->GetDuration(), duration) << button;  // not cut to the whole seconds shown
  }

  // Square pixels, interlaced top field first, OK: saved so.
  drive::WhilePumping([&] {
    ASSERT_TRUE(drive::Click(Control(CVideoInfoForm::kProperties)));
    HWND dialog = drive::WaitFor([] { return drive::FindWindowWithControl(0, CClipPropertiesForm::kAspectSquare); });
    ASSERT_TRUE(dialog);
    drive::CancelOnExit cancel{dialog};
    drive::Settle(dialog);
    HWND topFirst = drive::FindControl(dialog, CClipPropertiesForm::kTopFieldFirst);
    EXPECT_FALSE(drive::Enabled(topFirst));
    ASSERT_TRUE(drive::Click(drive::FindControl(dialog, CClipPropertiesForm::kAspectSquare)));
    ASSERT_TRUE(drive::Click(drive::FindControl(dialog, CClipPropertiesForm::kInterlaced)));
    // Settle's message overtakes the queued click: the field order is awaited.
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Enabled(topFirst); }, 5000)) << "interlaced left the field order off";
    ASSERT_TRUE(drive::Click(topFirst));
    ASSERT_TRUE(drive::Click(drive::FindControl(dialog, IDOK)));
    drive::WaitUntil([&] { return !IsWindow(dialog); });
  });
  EXPECT_TRUE(project.IsModified());
  EXPECT_TRUE(clip->IsInterlaced());
  EXPECT_EQ(clip->GetFieldOrder(), 1);
  const std::string saved = SaveThroughToolbar(L"square.orvproj");
  EXPECT_EQ(ElementText(saved, "DAR"), "") << saved;  // neither 4:3 nor 16:9
  EXPECT_EQ(ElementText(saved, "IL"), "true") << saved;
}

TEST_F(VideoStep, DoubleClickOpensTheClipsPropertiesWhereTheyWereLastClosed) {
  AddClips({L"ntsc43.mpg", L"pal169.mpg"});
  RECT opened = {}, first = {}, second = {};
  for (RECT* seen : {&first, &second}) {
    drive::WhilePumping([&] {
      drive::DoubleClickAt(ItemCentre(0));
      HWND dialog = drive::WaitFor([] { return drive::FindWindowWithControl(0, CClipPropertiesForm::kAspectSquare); });
      ASSERT_TRUE(dialog);
      drive::CancelOnExit cancel{dialog};
      drive::Settle(dialog);
      // The dialog is of the clip that was double-clicked: 4:3.
      EXPECT_EQ(SendMessageW(drive::FindControl(dialog, CClipPropertiesForm::kAspect4x3), BM_GETCHECK, 0, 0),
                BST_CHECKED);
      *seen = drive::ScreenRect(dialog);
      if (seen == &first) {
        opened = *seen;
        // Dragged by its body: a dialog answers HTCAPTION anywhere.
        POINT from = {first.left + 12, first.bottom - 12};
        drive::Drag(from, POINT{from.x - 60, from.y - 40}, 8);
        // The move loop runs on the test's thread behind the queued input.
        drive::WaitUntil([&] { return drive::ScreenRect(dialog).left == first.left - 60; }, 5000);
        drive::Settle(dialog);
        *seen = drive::ScreenRect(dialog);
      }
      ASSERT_TRUE(drive::Click(drive::FindControl(dialog, IDCANCEL)));
      drive::WaitUntil([&] { return !IsWindow(dialog); });
    });
  }
  EXPECT_EQ(first.left, opened.left - 60);
  EXPECT_EQ(first.top, opened.top - 40);
  EXPECT_EQ(second.left, first.left);  // reopened where it was closed
  EXPECT_EQ(second.top, first.top);
}

TEST_F(VideoStep, RemoveMakesTheNextClipCurrentAndLeavesTheSavedProject) {
  AddClips({L"pal169.mpg", L"ntsc43.mpg", L"hd720.mp4"});
  const int32_t middle = ClipId(1), last = ClipId(2);
  drive::WhilePumping([&] { drive::ClickAt(ItemCentre(1)); });
  drive::Pump(50);
  ASSERT_EQ(project.GetCurrentAsset(), middle);
  ASSERT_TRUE(drive::Enabled(Control(CVideoListForm::kRemove)));
  drive::WhilePumping([&] { ASSERT_TRUE(drive::Click(Control(CVideoListForm::kRemove))); });
  drive::Pump(50);
  EXPECT_EQ(List().GetItemCount(), 2);
  EXPECT_EQ(project.GetCurrentAsset(), last);
  EXPECT_EQ(Label(CVideoInfoForm::kWidth), L"1280");
  const std::string saved = SaveThroughToolbar(L"removed.orvproj");
  EXPECT_EQ(saved.find("ntsc43"), std::string::npos) << saved;
  EXPECT_NE(saved.find("pal169"), std::string::npos);
  EXPECT_NE(saved.find("hd720"), std::string::npos);
}

TEST_F(VideoStep, FourByThreeInTheTvBoxLaysTheItemsOutAgain) {
  AddClips({L"pal169.mpg", L"ntsc43.mpg"});
  const int p = List().Layout().pictureHeight;
  ASSERT_EQ(List().Layout().pictureWidth, p * 16 / 9);
  ASSERT_TRUE(drive::Screenshot(L"video_step_16x9"));
  drive::WhilePumping([&] {
    ASSERT_TRUE(drive::Click(Control(CTvSystemForm::kTvShape)));
    drive::Settle(host.Handle());
    drive::PressKey(VK_DOWN);
    drive::PressKey(VK_RETURN);
    drive::Settle(host.Handle());
  });
  drive::Pump(50);
  EXPECT_EQ(project.GetTvType(), kTvType4x3);
  EXPECT_EQ(List().Layout().pictureWidth, p * 4 / 3);
  EXPECT_EQ(List().Layout().pitch, p * 4 / 3 + 30);
  for (int i = 0; i < 2; ++i) {
    BITMAP bm = {};
    GetObjectW(List().ItemAt(i).picture.Get(), sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, p * 4 / 3) << i;
  }
  EXPECT_EQ(project.GetClipItemSize().cx, p * 4 / 3);
  ASSERT_TRUE(drive::Screenshot(L"video_step_4x3"));
}

TEST_F(VideoStep, NewOpenAndSaveThroughTheToolbar) {
  AddClips({L"pal169.mpg", L"ntsc43.mpg"});
  std::wstring unexpected;
  const std::string saved = SaveThroughToolbar(L"two.orvproj");
  ASSERT_NE(saved.find("ntsc43"), std::string::npos);
  EXPECT_FALSE(project.IsModified());

  // New: nothing to save, so no question; the list empties.
  drive::WhilePumping([&] {
    ASSERT_TRUE(drive::Click(Control(CProjectToolbarForm::kNew)));
    unexpected = AnswerAnyMessage();
  });
  EXPECT_EQ(unexpected, L"");
  drive::Pump(50);
  EXPECT_EQ(List().GetItemCount(), 0);

  drive::WhilePumping([&] {
    ASSERT_TRUE(drive::Click(Control(CProjectToolbarForm::kOpen)));
    HWND dialog = drive::WaitForFileDialog(0, L"Open");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Fill(dialog, scratch + L"two.orvproj"));
    unexpected = AnswerAnyMessage();
  });
  EXPECT_EQ(unexpected, L"");
  drive::Pump(50);
  ASSERT_EQ(List().GetItemCount(), 2);
  EXPECT_EQ(List().ItemAt(0).caption, L"pal169");
  EXPECT_EQ(project.GetFileName(), L"two.orvproj");
}

TEST_F(VideoStep, OpeningAProjectWhoseClipWasDeletedNamesIt) {
  const std::wstring doomed = scratch + L"doomed clip.mpg";
  ASSERT_TRUE(CopyFileW((ClipsDir() + L"ntsc43.mpg").c_str(), doomed.c_str(), FALSE));
  AddClips({L"pal169.mpg"});
  project.AddVideoFiles({doomed}, host.Handle());
  ASSERT_EQ(List().GetItemCount(), 2);
  SaveThroughToolbar(L"doomed.orvproj");
  project.NewProject();
  drive::Pump(50);
  ASSERT_TRUE(DeleteFileW(doomed.c_str()));

  drive::WhilePumping([&] {
    ASSERT_TRUE(drive::Click(Control(CProjectToolbarForm::kOpen)));
    HWND dialog = drive::WaitForFileDialog(0, L"Open");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Fill(dialog, scratch + L"doomed.orvproj"));
    drive::MessageBoxView box;
    ASSERT_TRUE(drive::WaitForMessageBox(0, box));
    EXPECT_NE(box.text.find(doomed), std::wstring::npos) << Narrow(box.text);
    drive::Answer(box, IDOK);
  });
  drive::Pump(50);
  EXPECT_EQ(List().GetItemCount(), 1);
}

// ---- the same page inside the program's main frame ----

class VideoStepInFrame : public apptest::FrameTest {
 protected:
  CVideoListCtrl& List() { return *frame->VideoPage().VideoList().List(); }
};

// A drop on the frame, made in this process (a drop block does not cross processes):
// the videos become items with thumbnails, the file that is none is named once.
TEST_F(VideoStepInFrame, DroppedClipsBecomeItemsWithThumbnails) {
  SendMessageW(Frame(), WM_DROPFILES,
               WPARAM(apptest::MakeDrop({ClipsDir() + L"hd720.mp4", ClipsDir() + L"notes.avi", ClipsDir() + L"pal169.mpg"})), 0);
  drive::Pump(100);
  ASSERT_EQ(List().GetItemCount(), 2);
  EXPECT_EQ(List().ItemAt(0).caption, L"hd720");
  EXPECT_EQ(List().ItemAt(1).caption, L"pal169");
  const ItemListLayout& l = List().Layout();
  for (int i = 0; i < 2; ++i) {
    POINT o = {l.pitch * i - List().GetScrollPosition() + CItemListCtrl::kSideMargin, CItemListCtrl::kTopMargin};
    ClientToScreen(List().Handle(), &o);
    const RECT picture = {o.x, o.y, o.x + l.pictureWidth, o.y + l.pictureHeight};
    EXPECT_GT(Colours(ScreenGrab(picture), picture), 8u) << i;
  }
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_NE(prompt.shown[0].text.find(L"notes.avi"), std::wstring::npos);
  EXPECT_EQ(prompt.shown[0].text.find(L"pal169"), std::wstring::npos);
}

// The artefacts of the step as the program shows it: three clips, then one of them playing.
TEST_F(VideoStepInFrame, ThreeClipsAndOnePlaying) {
  std::vector<std::wstring> paths = {ClipsDir() + L"pal169.mpg", ClipsDir() + L"ntsc43.mpg", ClipsDir() + L"hd720.mp4"};
  Project().AddVideoFiles(paths, Frame());
  drive::Pump(100);
  ASSERT_EQ(List().GetItemCount(), 3);
  ASSERT_TRUE(drive::Screenshot(L"main_frame_video_step_three_clips"));

  HWND panel = Control(CPlayerForm::kPanelId);
  ASSERT_TRUE(panel);
  drive::WhilePumping([&] {
    ASSERT_TRUE(drive::Click(Control(CPlayerForm::kPlayId)));
    Sleep(1500);
  });
  drive::Pump(500);
  const RECT r = drive::ScreenRect(panel);
  EXPECT_GT(Colours(ScreenGrab(r), r), 16u);  // a picture, not the black panel
  ASSERT_TRUE(drive::Screenshot(L"main_frame_video_step_playing"));
  drive::WhilePumping([&] { drive::Click(Control(CPlayerForm::kStopId)); });
}

}  // namespace
