// New clips get a button on the current top-level page and a child page of chapter
// buttons; chapters follow each other at a twelfth of the clip.
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "NewClipButtonListener.h"

namespace {

using modeltest::AddImage;
using modeltest::AddVideo;
using modeltest::ProjectTest;

class NewClips : public ProjectTest {
 protected:
  // The item size becomes the button size: the first test expects a button 174 wide.
  NewClips() { project.SetClipItemSize(174, 116); }
  // Stores the clip in the media before the listener hears of it. The file name without its
  // extension becomes the caption, so id 1 gives "clip1". The default duration is 120 s at
  // 10000000 units per second.
  CVideoAsset* Clip(int32_t id, int64_t duration = 1200000000) {
    return AddVideo(project, id, L"C:\\videos\\clip" + std::to_wstring(id) + L".mpg", duration);
  }
  CNewClipButtonListener listener;
};

TEST_F(NewClips, TheFirstClipGetsAButtonAndAChapterPage) {
  listener.OnAssetAdded(Clip(1));
  CMenuPage* root = project.Menus().GetFirstMenu();
  ASSERT_EQ(1u, root->buttons.Count());
  const CMenuButton* button = root->buttons.Buttons().front().get();
  EXPECT_EQ(L"clip1", button->caption.text);
  EXPECT_FALSE(button->useTimeAsCaption);
  // The clip button has no play time at all, while the first chapter button below has one that is
  // set to 0.
  EXPECT_FALSE(button->playPos.HasTime());
  EXPECT_EQ(button->Id(), root->buttons.selected);
  CMenuPage* child = project.GetMenu(button->refMenu);
  ASSERT_NE(nullptr, child);
  EXPECT_EQ(root, child->parent);
  EXPECT_EQ(1, child->refAsset);
  ASSERT_EQ(1u, child->buttons.Count());
  const CMenuButton* chapter = child->buttons.Buttons().front().get();
  EXPECT_EQ(L"00:00:00", chapter->caption.text);
  EXPECT_EQ(0, chapter->playPos.time);
  EXPECT_NE(nullptr, chapter->Thumbnail());  // the clip's own picture: no decoder here
  EXPECT_EQ(root->Id(), project.GetCurrentMenu());
  RECT r;
  button->GetPixelRect({0, 0, 854, 480}, r);  // arranged: the first grid place
  EXPECT_EQ(51, r.left);
  EXPECT_EQ(29, r.top);
  EXPECT_EQ(51 + 174, r.right);
}

TEST_F(NewClips, TheEleventhClipOpensASecondPage) {
  // Ten buttons fill the root, so clip 11 makes the listener add a page to its right and select
  // it.
  for (int32_t id = 1; id <= 11; ++id) listener.OnAssetAdded(Clip(id));
  CMenuPage* root = project.Menus().GetFirstMenu();
  EXPECT_EQ(10u, root->buttons.Count());
  ASSERT_NE(nullptr, root->right);
  EXPECT_EQ(1u, root->right->buttons.Count());
  EXPECT_EQ(2, root->right->pageNumber);
  EXPECT_EQ(root->right->Id(), project.GetCurrentMenu());
}

TEST_F(NewClips, AChildPageSendsTheClipToItsParent) {
  listener.OnAssetAdded(Clip(1));
  CMenuPage* root = project.Menus().GetFirstMenu();
  // Makes the chapter page of clip 1 current. Clip 2 must then go to the top-level page above it,
  // which also becomes current again.
  project.SetCurrentMenu(root->buttons.Buttons().front()->refMenu);
  listener.OnAssetAdded(Clip(2));
  EXPECT_EQ(2u, root->buttons.Count());
  EXPECT_EQ(root->Id(), project.GetCurrentMenu());
}

TEST_F(NewClips, OnlyVideosGetButtons) {
  listener.OnAssetAdded(AddImage(project, 5, modeltest::SolidPicture(8, 8, 0)));
  EXPECT_TRUE(project.Menus().GetFirstMenu()->buttons.Empty());
  // Still only the root: the image got no child page either.
  EXPECT_EQ(1u, project.Menus().Pages().size());
}

TEST_F(NewClips, AFullChainAddsNothing) {
  // Ten pages of ten buttons take exactly 100 clips.
  for (int32_t id = 1; id <= 100; ++id) listener.OnAssetAdded(Clip(id));
  EXPECT_EQ(10, project.Menus().CountTopPages());
  // Counts chapter pages too, so a child page left behind for the refused clip would be noticed.
  size_t pages = project.Menus().Pages().size();
  listener.OnAssetAdded(Clip(101));
  EXPECT_EQ(pages, project.Menus().Pages().size());
  EXPECT_NE(nullptr, project.GetAsset(101));  // still in the library
}

TEST_F(NewClips, ChaptersFollowAtATwelfthOfTheClip) {
  const int64_t duration = 1200000000;  // 120 s: chapters every 10 s
  CVideoAsset* clip = Clip(1, duration);
  // Adds the chapter at 0, which the first case below builds on.
  listener.OnAssetAdded(clip);
  CMenuPage* root = project.Menus().GetFirstMenu();
  CMenuPage* child = project.GetMenu(root->buttons.Buttons().front()->refMenu);
  // The rectangle is 174 by 116, the item size. The same one is passed on every call, so the
  // refusal of the thirteenth button depends on those already on the page.
  RECT frame = {0, 0, 854, 480}, rect = {20, 20, 194, 136};
  struct Case {
    int64_t seconds;
    const wchar_t* caption;
  } cases[] = {{10, L"00:00:10"}, {20, L"00:00:20"}, {30, L"00:00:30"}, {40, L"00:00:40"}, {50, L"00:00:50"},
               {60, L"00:01:00"}, {70, L"00:01:10"}, {80, L"00:01:20"}, {90, L"00:01:30"}, {100, L"00:01:40"},
               {110, L"00:01:50"}};
  // The cases must run in order, since each start is the previous chapter's plus 1200000000 / 12 =
  // 100000000, which is 10 s. The third call, for example, follows the chapter at 20 s and gives
  // 30 s.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    CMenuButton* b = listener.AddClipButton(child, clip, rect, frame);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(c.seconds * 10000000, b->playPos.time);
    EXPECT_EQ(b->playPos.time, b->thumbPos.time);
    EXPECT_EQ(c.caption, b->caption.text);
    EXPECT_GE(b->playPos.time, 0);
  }
  // Twelve chapter buttons fill the frame: the thirteenth would lie below it.
  EXPECT_EQ(nullptr, listener.AddClipButton(child, clip, rect, frame));
  // One button from OnAssetAdded and eleven from the table; the refused call added none.
  EXPECT_EQ(12u, child->buttons.Count());
}

TEST_F(NewClips, AChapterNeverStartsBeforeTheClip) {
  // A chapter button without a play position (as an older file may hold) must not make
  // the next one start at a negative time.
  CVideoAsset* clip = Clip(1);
  listener.OnAssetAdded(clip);
  CMenuPage* child = project.GetMenu(project.Menus().GetFirstMenu()->buttons.Buttons().front()->refMenu);
  // Replaces the set time 0 with a position that has no time. The next chapter has to count it as
  // 0.
  child->buttons.Buttons().front()->playPos = MediaPosition();
  CMenuButton* b = listener.AddClipButton(child, clip, {20, 20, 194, 136}, {0, 0, 854, 480});
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(100000000, b->playPos.time);  // 0 + 120 s / 12
}

}  // namespace
