// The dialogs that pick frames of a clip, in-process from the product skin on clips that
// menu_dialogs.sh made with the native ffmpeg: the frame picker (119) on a clip of more
// than 65,535 frames and on clips it cannot walk, the chapter list (120) and the button
// options (112 with 113 and 114), driven through their controls, with screenshots.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "ButtonOptionsDialog.h"
#include "MediaAsset.h"
#include "MenuDialogTestSupport.h"
#include "MenuDialogs.h"
#include "MenuPage.h"
#include "MenuTestSupport.h"
#include "ModelTestSupport.h"
#include "ScriptedPrompt.h"
#include "TestEnv.h"
#include "ThumbnailSelectDialog.h"
#include "VideoAsset.h"
#include "WindowDriver.h"

namespace {

using dialogtest::Click;
using C = CThumbnailSelectDialog;
using O = CButtonOptionsDialog;

constexpr int64_t kSecond = 10000000;
constexpr int64_t kMinute = 60 * kSecond;

class ClipDialogs : public modeltest::ProjectTest {
 protected:
  static void SetUpTestSuite() { apptest::LoadProductSkin(); }
  void SetUp() override {
    clips = dialogtest::ClipsDir();
    if (clips.empty()) GTEST_SKIP() << "MENU_DIALOG_CLIPS names no clip folder (run by menu_dialogs.sh)";
    project.SetPrompt(&prompt);
    menutest::AddBuiltInTemplates(project);
    project.SetClipItemSize(160, 100);
    root = project.Menus().GetFirstMenu();
  }
  CVideoAsset* AddClip(const wchar_t* name) {
    CMediaAsset* asset = nullptr;
    EXPECT_EQ(project.AddVideoAsset((clips + name).c_str(), &asset), 0) << orvtest::ToUtf8(name);
    return asset && asset->GetType() == kAssetTypeVideo ? static_cast<CVideoAsset*>(asset) : nullptr;
  }
  // A clip's chapter page with buttons starting at the times.
  CMenuPage* ChapterPage(const CVideoAsset& clip, const std::vector<int64_t>& starts) {
    CMenuPage* page = project.AddMenu(root, clip.GetId());
    for (int64_t t : starts) {
      CMenuButton* b = page->buttons.NewButton(clip.GetId());
      b->playPos = b->thumbPos = MediaPosition(t, -1);
      b->caption.text = FormatPlayTime(t);
      b->SetThumbnail(modeltest::SolidPicture(16, 9, RGB(9, 9, 9)));
    }
    return page;
  }
  static int64_t FrameTicks(const CVideoAsset& clip) {
    return clip.GetDuration().frame > 0 ? clip.GetDuration().time / clip.GetDuration().frame : 1;
  }
  // The scroll bar of a picker moved as a drag moves it, then the thumb let go (or not).
  static void ScrollTo(CThumbSelectForm& picker, int32_t frame, int code) {
    HWND bar = picker.GetControlWnd(CThumbSelectForm::kFrames);
    SCROLLINFO info = {sizeof(info), SIF_POS, 0, 0, 0, frame, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    SendMessageW(picker.Handle(), WM_HSCROLL, MAKEWPARAM(code, WORD(frame)), LPARAM(bar));
  }
  std::vector<int64_t> RowTimes(const C& dialog) {
    std::vector<int64_t> times;
    for (const CChapterItem* item : dialog.Chapters().Rows()) times.push_back(item->position.time);
    return times;
  }
  static std::wstring Text(HWND window) { return drive::Text(window); }

  std::wstring clips;
  ScriptedPrompt prompt;
  dialogtest::Owner owner;
  CMenuPage* root = nullptr;
};

// 70,000 frames at 50 a second: every way of moving lands where the whole 32-bit
// position of the bar says, not where its low 16 bits would.
TEST_F(ClipDialogs, FramePickerWalksAClipOfMoreThan65535Frames) {
  CVideoAsset* clip = AddClip(L"long.avi");
  ASSERT_TRUE(clip);
  ASSERT_GT(clip->GetDuration().frame, 65535);
  CThumbSelectForm picker(project);
  ASSERT_TRUE(picker.SetAsset(clip->GetId()));
  ASSERT_TRUE(picker.CreateForm(owner.Handle(), false));
  EXPECT_EQ(picker.FrameCount(), clip->GetDuration().frame);
  EXPECT_TRUE(IsWindowEnabled(picker.GetControlWnd(CThumbSelectForm::kFrames)));
  // Keyframes every 250 frames: a keyframe seek lands up to 249 frames before.
  struct Case {
    int code;
    int32_t frame;
    int32_t low, high;
  } cases[] = {
      {SB_THUMBTRACK, 69000, 68750, 69000},
      {SB_THUMBPOSITION, 66000, 65750, 66000},
      {SB_LINERIGHT, 0, 65751, 66001},  // one frame on from where it stands
      {SB_THUMBTRACK, 1000, 750, 1000},
  };
  for (const Case& c : cases) {
    if (c.code == SB_LINERIGHT) {
      const int32_t before = picker.Position().frame;
      SendMessageW(picker.Handle(), WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                   LPARAM(picker.GetControlWnd(CThumbSelectForm::kFrames)));
      EXPECT_EQ(picker.Position().frame, before + 1);
      continue;
    }
    ScrollTo(picker, c.frame, c.code);
    EXPECT_GE(picker.Position().frame, c.low) << c.frame;
    EXPECT_LE(picker.Position().frame, c.high) << c.frame;
    EXPECT_EQ(GetScrollPos(picker.GetControlWnd(CThumbSelectForm::kFrames), SB_CTL), picker.Position().frame);
    ASSERT_TRUE(picker.GetFrame());
  }
  picker.Destroy();
}

TEST_F(ClipDialogs, FramePickerWithoutFramesOrDecoderLeavesTheBarDisabled) {
  struct Case {
    const char* what;
    std::wstring path;
    bool decoder;
  } cases[] = {
      {"a clip that reports no frames", clips + L"clip4s.mpg", true},
      {"a clip that no longer opens", clips + L"gone.mpg", false},
  };
  int32_t id = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Hand-made assets: the analysis of the file is not asked.
    CVideoAsset* clip = modeltest::AddVideo(project, ++id, c.path, 4 * kSecond);
    ASSERT_EQ(clip->GetDuration().frame, 0);
    CThumbSelectForm picker(project);
    EXPECT_EQ(picker.SetAsset(clip->GetId()), c.decoder);
    ASSERT_TRUE(picker.CreateForm(owner.Handle(), false));
    HWND bar = picker.GetControlWnd(CThumbSelectForm::kFrames);
    EXPECT_FALSE(IsWindowEnabled(bar));
    const int moves = picker.DecoderMoves();
    for (int code : {SB_THUMBTRACK, SB_THUMBPOSITION, SB_LINERIGHT, SB_LINELEFT}) ScrollTo(picker, 10, code);
    EXPECT_EQ(picker.DecoderMoves(), moves);
    EXPECT_EQ(picker.GetFrame() != nullptr, c.decoder);
    picker.Destroy();
  }
}

// Opening seeks once, to the selected chapter; choosing a row seeks to it; the button
// options open at the button's frame in one seek too.
TEST_F(ClipDialogs, OpeningSeeksOnceToWhereTheDialogShows) {
  CVideoAsset* clip = AddClip(L"clip4s.mpg");
  ASSERT_TRUE(clip);
  CMenuPage* page = ChapterPage(*clip, {0, 1 * kSecond, 2 * kSecond});
  const auto& buttons = page->buttons.Buttons();
  CMenuButton* middle = std::next(buttons.begin())->get();
  page->buttons.SelectButton(middle->Id());

  C dialog(project, page->Id());
  ASSERT_TRUE(dialog.CreateForm(owner.Handle(), false));
  EXPECT_EQ(dialog.Picker().DecoderMoves(), 1);
  EXPECT_EQ(dialog.CurrentRow(), 1);
  EXPECT_EQ(Text(dialog.GetControlWnd(C::kTime)), L"00:00:01");
  EXPECT_GE(dialog.Picker().Position().time, 1 * kSecond);
  EXPECT_LT(dialog.Picker().Position().time, 1 * kSecond + FrameTicks(*clip));
  HWND list = dialog.GetControlWnd(C::kList);
  ListView_SetItemState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(dialog.CurrentRow(), 2);
  EXPECT_EQ(dialog.Picker().DecoderMoves(), 2);
  EXPECT_EQ(Text(dialog.GetControlWnd(C::kTime)), L"00:00:02");
  // A click beside the rows leaves the current one chosen.
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
  NMHDR click = {list, UINT_PTR(C::kList), UINT(NM_CLICK)};
  SendMessageW(dialog.Handle(), WM_NOTIFY, C::kList, LPARAM(&click));
  EXPECT_EQ(int(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)), 2);
  dialog.Destroy();

  O options(project);
  options.SetButton(middle);
  ASSERT_TRUE(options.CreateForm(owner.Handle(), false));
  EXPECT_EQ(options.ThumbnailPage().Picker().DecoderMoves(), 1);
  EXPECT_EQ(Text(options.ThumbnailPage().GetControlWnd(CPlayPositionForm::kTime)), L"00:00:01");
  options.Destroy();
}

// On a 4-second clip with one chapter: two added a twelfth of the clip apart, each with
// its frame; the second chapter moved past the third by letting the thumb go there; a
// caption typed for the first; the current chapter deleted; OK's edits on the page.
TEST_F(ClipDialogs, ChaptersAreAddedPlacedAndDeletedThroughTheDialog) {
  CVideoAsset* clip = AddClip(L"clip4s.mpg");
  ASSERT_TRUE(clip);
  CMenuPage* page = ChapterPage(*clip, {0});
  const int32_t first = page->buttons.Buttons().front()->Id();
  const int64_t twelfth = clip->GetDuration().time / 12;

  C dialog(project, page->Id());
  ASSERT_TRUE(dialog.CreateForm(owner.Handle(), false));
  ShowWindow(dialog.Handle(), SW_SHOW);
  EXPECT_FALSE(IsWindowEnabled(dialog.GetControlWnd(C::kDelete)));
  Click(dialog.GetControlWnd(C::kAdd));
  Click(dialog.GetControlWnd(C::kAdd));
  std::vector<int64_t> times = RowTimes(dialog);
  ASSERT_EQ(times.size(), 3u);
  // Each starts at the first frame at or after its twelfth (rounded up to a frame).
  EXPECT_GE(times[1], twelfth);
  EXPECT_LT(times[1], twelfth + FrameTicks(*clip));
  EXPECT_GE(times[2], times[1] + twelfth);
  EXPECT_LT(times[2], times[1] + twelfth + FrameTicks(*clip));
  EXPECT_EQ(dialog.CurrentRow(), 2);
  EXPECT_TRUE(IsWindowEnabled(dialog.GetControlWnd(C::kDelete)));
  for (int row : {1, 2}) ASSERT_TRUE(dialog.Chapters().RowItem(row)->thumbnail) << row;

  // The second chapter let go at about 3 s: below the third now, and current there.
  ListView_SetItemState(dialog.GetControlWnd(C::kList), 1, LVIS_SELECTED | LVIS_FOCUSED,
                        LVIS_SELECTED | LVIS_FOCUSED);
  const CChapterItem* moved = dialog.Chapters().RowItem(1);
  ScrollTo(dialog.Picker(), clip->GetDuration().frame * 3 / 4, SB_THUMBTRACK);
  ScrollTo(dialog.Picker(), clip->GetDuration().frame * 3 / 4, SB_THUMBPOSITION);
  EXPECT_EQ(dialog.Chapters().RowItem(2), moved);
  EXPECT_EQ(dialog.CurrentRow(), 2);
  times = RowTimes(dialog);
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
  EXPECT_GT(times[2], 2 * kSecond);
  EXPECT_EQ(Text(dialog.GetControlWnd(C::kTime)), FormatPlayTime(times[2]));
  EXPECT_EQ(moved->caption, FormatPlayTime(times[2]));

  // A caption of its own for the first chapter.
  ListView_SetItemState(dialog.GetControlWnd(C::kList), 0, LVIS_SELECTED | LVIS_FOCUSED,
                        LVIS_SELECTED | LVIS_FOCUSED);
  HWND check = dialog.GetControlWnd(C::kTimeAsCaption);
  HWND caption = dialog.GetControlWnd(C::kCaption);
  EXPECT_TRUE(dialogtest::Checked(check));
  EXPECT_FALSE(IsWindowEnabled(caption));
  Click(check);
  EXPECT_TRUE(IsWindowEnabled(caption));
  SetWindowTextW(caption, L"Opening");
  wchar_t row[64] = L"";
  ListView_GetItemText(dialog.GetControlWnd(C::kList), 0, 0, row, 64);
  EXPECT_EQ(std::wstring(row), L"00:00:00.000 - Opening");

  // Deleting the last row takes the chapter there; the row above becomes current.
  ListView_SetItemState(dialog.GetControlWnd(C::kList), 2, LVIS_SELECTED | LVIS_FOCUSED,
                        LVIS_SELECTED | LVIS_FOCUSED);
  const int64_t deleted = dialog.Chapters().RowItem(2)->position.time;
  Click(dialog.GetControlWnd(C::kDelete));
  times = RowTimes(dialog);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_NE(times[1], deleted);
  EXPECT_EQ(dialog.CurrentRow(), 1);

  Click(dialog.GetControlWnd(IDOK));
  EXPECT_EQ(dialog.ModalResult(), 1);
  std::vector<ClipButtonEdit> edits = dialog.TakeEdits();
  dialog.Destroy();
  project.AddClipButtons(page, edits);
  ASSERT_EQ(page->buttons.Count(), 2u);
  const CMenuButton* opening = page->buttons.FindButton(first);
  ASSERT_TRUE(opening);
  EXPECT_EQ(opening->caption.text, L"Opening");
  EXPECT_FALSE(opening->useTimeAsCaption);
  const CMenuButton* added = page->buttons.Buttons().back().get();
  EXPECT_EQ(added->playPos.time, times[1]);
  EXPECT_EQ(added->thumbPos.time, times[1]);
  EXPECT_EQ(added->caption.text, FormatPlayTime(times[1]));
  ASSERT_TRUE(added->Thumbnail());
  EXPECT_EQ(added->Thumbnail()->Width(), clip->GetWidth());
  EXPECT_TRUE(project.IsModified());
  EXPECT_TRUE(project.shutdownPrompt);
}

// A chapter added after one that stands at the clip's very end starts at the end too,
// where the last frame lies before it: the new chapter goes above that one.
TEST_F(ClipDialogs, AnAddedChapterIsPlacedByTheFrameItStartsAt) {
  CVideoAsset* clip = AddClip(L"clip4s.mpg");
  ASSERT_TRUE(clip);
  CMenuPage* page = ChapterPage(*clip, {0, clip->GetDuration().time});
  C dialog(project, page->Id());
  ASSERT_TRUE(dialog.CreateForm(owner.Handle(), false));
  Click(dialog.GetControlWnd(C::kAdd));
  const std::vector<int64_t> times = RowTimes(dialog);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << times[1] << " " << times[2];
  EXPECT_LT(times[1], clip->GetDuration().time);
  EXPECT_EQ(dialog.Chapters().RowItem(1)->buttonId, -1);
  EXPECT_EQ(dialog.CurrentRow(), 1);
  dialog.Destroy();
}

// A clip that no longer opens: chapters are still added, without a picture; the page's
// new button then shows none rather than a copy of nothing.
TEST_F(ClipDialogs, AChapterAddedWithoutADecoderHasNoPicture) {
  CVideoAsset* clip = modeltest::AddVideo(project, 77, clips + L"gone.mpg", 60 * kMinute);
  CMenuPage* page = project.AddMenu(root, clip->GetId());
  page->buttons.NewButton(clip->GetId())->playPos = MediaPosition(55 * kMinute, -1);
  C dialog(project, page->Id());
  ASSERT_TRUE(dialog.CreateForm(owner.Handle(), false));
  EXPECT_EQ(Text(dialog.GetControlWnd(C::kTime)), L"00:55:00");
  Click(dialog.GetControlWnd(C::kAdd));
  ASSERT_EQ(dialog.Chapters().RowCount(), 2);
  const CChapterItem* added = dialog.Chapters().RowItem(1);
  EXPECT_EQ(added->position.time, 60 * kMinute);
  EXPECT_FALSE(added->thumbnail);
  EXPECT_EQ(Text(dialog.GetControlWnd(C::kTime)), L"01:00:00");
  Click(dialog.GetControlWnd(IDOK));
  std::vector<ClipButtonEdit> edits = dialog.TakeEdits();
  dialog.Destroy();
  project.AddClipButtons(page, edits);
  ASSERT_EQ(page->buttons.Count(), 2u);
  EXPECT_FALSE(page->buttons.Buttons().back()->Thumbnail());
  EXPECT_EQ(page->buttons.Buttons().back()->caption.text, L"01:00:00");
}

class ButtonOptions : public ClipDialogs {
 protected:
  void SetUp() override {
    ClipDialogs::SetUp();
    if (IsSkipped()) return;
    clip = AddClip(L"clip4s.mpg");
    ASSERT_TRUE(clip);
    page = ChapterPage(*clip, {2 * kSecond});
    button = page->buttons.Buttons().front().get();
    button->caption.textColor = RGB(255, 255, 255);
    button->caption.bkColor = CMenuTextItem::kNoColor;
    button->caption.GetLogFont(font);
  }
  CButtonOptForm& Caption() { return dialog->CaptionPage(); }
  void Open() {
    dialog = std::make_unique<O>(project);
    dialog->SetButton(button);
    ASSERT_TRUE(dialog->CreateForm(owner.Handle(), false));
    ShowWindow(dialog->Handle(), SW_SHOW);
  }
  void Close(int id) {
    Click(dialog->GetControlWnd(id));
    dialog->Destroy();
  }
  // A caption text, a font from the font dialog, a text colour.
  void EditCaption() {
    SetWindowTextW(Caption().GetControlWnd(CButtonOptForm::kText), L"Finale");
    LOGFONTW bigger = font;
    bigger.lfHeight = -30;
    bigger.lfWeight = FW_BOLD;
    prompt.fontChoices.push_back(bigger);
    Click(Caption().GetControlWnd(CButtonOptForm::kFont));
    dialogtest::PickColor(Caption().GetControlWnd(CButtonOptForm::kTextColor), RGB(255, 220, 0));
  }

  CVideoAsset* clip = nullptr;
  CMenuPage* page = nullptr;
  CMenuButton* button = nullptr;
  LOGFONTW font = {};
  std::unique_ptr<O> dialog;
};

TEST_F(ButtonOptions, OkWritesTheCaptionAndCancelLeavesTheButton) {
  Open();
  EditCaption();
  EXPECT_EQ(drive::Text(Caption().Sample()->Handle()), L"Finale");
  EXPECT_EQ(Caption().Sample()->TextColor(), RGB(255, 220, 0));
  ASSERT_EQ(prompt.fontRequests.size(), 1u);
  EXPECT_EQ(prompt.fontRequests[0].lfHeight, font.lfHeight);  // the dialog starts from the caption's font
  EXPECT_EQ(prompt.fontOwners[0], Caption().Handle());
  Close(IDCANCEL);
  EXPECT_EQ(button->caption.text, FormatPlayTime(2 * kSecond));
  EXPECT_EQ(button->caption.textColor, RGB(255, 255, 255));
  LOGFONTW now;
  button->caption.GetLogFont(now);
  EXPECT_EQ(now.lfHeight, font.lfHeight);
  EXPECT_TRUE(button->useTimeAsCaption);

  project.SetModified(false);
  Open();
  EditCaption();
  Close(IDOK);
  EXPECT_EQ(button->caption.text, L"Finale");
  EXPECT_EQ(button->caption.textColor, RGB(255, 220, 0));
  button->caption.GetLogFont(now);
  EXPECT_EQ(now.lfHeight, -30);
  EXPECT_EQ(now.lfWeight, FW_BOLD);
  // No background stays none; the typed caption is the button's own from now on.
  EXPECT_EQ(button->caption.bkColor, CMenuTextItem::kNoColor);
  EXPECT_FALSE(button->useTimeAsCaption);
  EXPECT_TRUE(project.IsModified());
  EXPECT_TRUE(project.shutdownPrompt);
}

TEST_F(ButtonOptions, ACaptionWithoutBackgroundShowsNoneAndAnEmptyCaptionNoSample) {
  button->caption.text.clear();
  Open();
  EXPECT_EQ(dialogtest::PickerColor(Caption().GetControlWnd(CButtonOptForm::kBackColor)), CMenuTextItem::kNoColor);
  EXPECT_EQ(Caption().Sample()->Background(), CCapPreviewCtrl::kNoColor);
  EXPECT_EQ(drive::Text(Caption().Sample()->Handle()), L"");
  EXPECT_EQ(drive::Text(Caption().GetControlWnd(CButtonOptForm::kText)), L"");
  // Picking a colour is what gives the caption a background.
  dialogtest::PickColor(Caption().GetControlWnd(CButtonOptForm::kBackColor), RGB(0, 0, 80));
  EXPECT_EQ(Caption().Sample()->Background(), RGB(0, 0, 80));
  Close(IDOK);
  EXPECT_EQ(button->caption.bkColor, RGB(0, 0, 80));
  EXPECT_EQ(button->caption.text, L"");
  EXPECT_TRUE(button->useTimeAsCaption);  // nothing typed
}

// The thumbnail page: the frame number and time follow the picker at once; OK makes the
// frame the button's thumbnail; the caption page's edits survive a switch of pages.
TEST_F(ButtonOptions, TheChosenFrameBecomesTheThumbnail) {
  Open();
  HWND captionTab = dialog->GetControlWnd(O::kCaptionTab), thumbTab = dialog->GetControlWnd(O::kThumbnailTab);
  EXPECT_TRUE(IsWindowVisible(Caption().Handle()));
  EXPECT_FALSE(IsWindowEnabled(captionTab));
  SetWindowTextW(Caption().GetControlWnd(CButtonOptForm::kText), L"Kept");
  Click(thumbTab);
  CPlayPositionForm& thumb = dialog->ThumbnailPage();
  EXPECT_TRUE(IsWindowVisible(thumb.Handle()));
  EXPECT_FALSE(IsWindowVisible(Caption().Handle()));
  EXPECT_TRUE(IsWindowEnabled(captionTab));
  EXPECT_FALSE(IsWindowEnabled(thumbTab));
  EXPECT_EQ(drive::Text(thumb.GetControlWnd(CPlayPositionForm::kTime)), L"00:00:02");

  const int32_t frames = clip->GetDuration().frame;
  ScrollTo(thumb.Picker(), frames / 4, SB_THUMBTRACK);
  const MediaPosition at = thumb.Picker().Position();
  EXPECT_EQ(drive::Text(thumb.GetControlWnd(CPlayPositionForm::kFrame)), std::to_wstring(at.frame));
  EXPECT_EQ(drive::Text(thumb.GetControlWnd(CPlayPositionForm::kTime)), FormatPlayTime(at.time));
  Click(thumb.GetControlWnd(CPlayPositionForm::kShown));
  drive::Pump(100);
  EXPECT_TRUE(drive::Screenshot(L"dialog_button_options_thumbnail"));
  Click(captionTab);
  drive::Pump(100);
  EXPECT_TRUE(drive::Screenshot(L"dialog_button_options_caption"));
  Close(IDOK);
  EXPECT_EQ(button->thumbPos, at);
  EXPECT_FALSE(button->showThumb);
  EXPECT_EQ(button->caption.text, L"Kept");
  ASSERT_TRUE(button->Thumbnail());
  EXPECT_EQ(button->Thumbnail()->Width(), clip->GetWidth());
  EXPECT_EQ(button->Thumbnail()->AspectX(), clip->GetDisplayAspect().width);
}

// The chapter dialog as the menu screen runs it, with its content photographed.
TEST_F(ClipDialogs, ChapterListRunsModallyAndEndsWithItsEdits) {
  CVideoAsset* clip = AddClip(L"clip4s.mpg");
  ASSERT_TRUE(clip);
  CMenuPage* page = ChapterPage(*clip, {0, kSecond});
  std::vector<ClipButtonEdit> edits;
  bool ok = false;
  drive::DriveDuring(
      [&] {
        HWND dialog = drive::WaitFor([] { return drive::FindWindowWithControl(0, C::kAdd); });
        ASSERT_TRUE(dialog);
        dialogtest::CancelOnExit cancel{dialog};
        ASSERT_TRUE(drive::Click(drive::FindControl(dialog, C::kAdd)));
        drive::Settle(dialog, 300);
        EXPECT_TRUE(drive::Screenshot(L"dialog_chapter_list"));
        ASSERT_TRUE(drive::Click(drive::FindControl(dialog, IDOK)));
        EXPECT_TRUE(drive::WaitUntil([&] { return !IsWindow(dialog); }, 5000)) << "OK left the dialog open";
      },
      [&] { ok = RunChapterListDialog(owner.Handle(), *page, edits); });
  EXPECT_TRUE(ok);
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[2].buttonId, -1);
  EXPECT_GE(edits[2].position.time, kSecond + clip->GetDuration().time / 12);
}

}  // namespace
