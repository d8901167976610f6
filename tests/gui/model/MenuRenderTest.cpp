// Pages rendered into 24-bit bitmaps: background colour or picture, buttons with their
// thumbnails and captions, highlight frames, and "Page %d/%d" when the project has more
// than one top-level page. Pixels are checked at spots away from text (fonts differ).
#include <gtest/gtest.h>

#include "ModelTestSupport.h"

namespace {

using modeltest::AddImage;
using modeltest::ProjectTest;
using modeltest::SolidPicture;

constexpr int W = 720, H = 576;

bool AnyPixel(const CDibBitmap& b, const RECT& r, COLORREF color) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (b.GetPixel(x, y) == int32_t(color)) return true;
  return false;
}

class PageRender : public ProjectTest {
 protected:
  PageRender() { EXPECT_TRUE(target.Create(W, H, 24)); }
  CMenuPage* Root() { return project.Menus().GetFirstMenu(); }
  CMenuButton* Button(CMenuPage* page, RECT rect, COLORREF thumb) {
    CMenuButton* b = page->buttons.NewButton(1);
    b->SetPixelRect({0, 0, W, H}, rect);
    b->SetThumbnail(SolidPicture(32, 18, thumb));
    b->caption.text = L"Clip";
    return b;
  }
  CDibBitmap target;
};

TEST_F(PageRender, ColourBackgroundWithAButton) {
  CMenuPage* page = Root();
  page->background.type = CMenuBackground::kColor;
  page->background.fillColor = 0x204060;
  CMenuButton* b = Button(page, {100, 100, 260, 190}, 0x00C0FF);
  page->Render(target, false, false);
  EXPECT_EQ(0x204060, target.GetPixel(5, 5));
  EXPECT_EQ(0x204060, target.GetPixel(700, 560));
  EXPECT_EQ(0x00C0FF, target.GetPixel(180, 130));  // the thumbnail's middle
  EXPECT_EQ(0x204060, target.GetPixel(101, 101));  // inside the inset
  // The caption band lies below the picture: white text pixels somewhere in it.
  RECT frame = {0, 0, W, H}, r;
  b->GetPixelRect(frame, r);
  RECT band = {r.left + 3, r.bottom - 3 - 2 - int(H * b->FontHeightRatio()) - 2, r.right - 3, r.bottom - 3};
  EXPECT_TRUE(AnyPixel(target, band, 0xFFFFFF));
}

TEST_F(PageRender, PictureBackgroundIsStretchedAndAMissingOneTurnsBlack) {
  auto picture = SolidPicture(4, 2, 0x112233);
  picture->SetPixel(3, 1, 0x445566);  // bottom right quarter of the page
  AddImage(project, 70, std::move(picture));
  CMenuPage* page = Root();
  page->background.type = CMenuBackground::kPicture;
  page->background.assetId = 70;
  page->Render(target, false, false);
  EXPECT_EQ(0x112233, target.GetPixel(10, 10));
  EXPECT_EQ(0x112233, target.GetPixel(539, 575));
  EXPECT_EQ(0x445566, target.GetPixel(540, 288));
  EXPECT_EQ(0x445566, target.GetPixel(719, 575));
  EXPECT_EQ(70, page->background.assetId);

  page->background.assetId = 71;  // no such asset
  page->Render(target, false, false);
  EXPECT_EQ(0, target.GetPixel(600, 400));
  EXPECT_EQ(-1, page->background.assetId);
  EXPECT_EQ(CMenuBackground::kPicture, page->background.type);
}

TEST_F(PageRender, FramesOnlyWhenAsked) {
  CMenuPage* page = Root();
  page->background.fillColor = 0;
  CMenuButton* a = Button(page, {100, 100, 260, 190}, 0x808080);
  CMenuButton* b = Button(page, {300, 100, 460, 190}, 0x808080);
  page->buttons.SelectButton(a->Id());
  page->buttons.SelectButton(b->Id());  // a: state 1, b: state 2
  page->Render(target, false, false);
  EXPECT_EQ(0, target.GetPixel(103, 150));
  page->Render(target, true, false);
  EXPECT_EQ(0xFF0000, target.GetPixel(103, 150));  // a's frame in the selection colour
  EXPECT_EQ(0x00FF00, target.GetPixel(303, 150));  // b's in the activation colour
}

TEST_F(PageRender, PageNumberOnlyAmongSeveralTopLevelPages) {
  CMenuCollection& menus = project.Menus();
  CMenuPage* root = Root();
  root->background.fillColor = 0x400000;
  // Text rectangle: left 43, top 576 - 70, right 677, bottom 576 - 35.
  const RECT numberBox = {43, 506, 677, 541};
  root->Render(target, false, menus.ShowsPageNumber(*root));
  EXPECT_FALSE(menus.ShowsPageNumber(*root));
  EXPECT_FALSE(AnyPixel(target, numberBox, 0xFFFFFF));

  CMenuPage* second = menus.AddPageAfter(root);
  menus.AddPageAfter(second);
  second->background.fillColor = 0x400000;
  ASSERT_TRUE(menus.ShowsPageNumber(*second));
  second->Render(target, false, true);
  EXPECT_TRUE(AnyPixel(target, numberBox, 0xFFFFFF));
  EXPECT_EQ(0x400000, target.GetPixel(20, 520));   // left of the box
  EXPECT_EQ(0x400000, target.GetPixel(690, 520));  // right of it
  EXPECT_EQ(0x400000, target.GetPixel(300, 560));  // below it
  // Right-aligned: the right half holds the text, the far left of the box none.
  EXPECT_TRUE(AnyPixel(target, {360, 506, 677, 541}, 0xFFFFFF));
  EXPECT_FALSE(AnyPixel(target, {43, 506, 200, 541}, 0xFFFFFF));

  CMenuPage* child = menus.AddPage(second, -1);
  EXPECT_FALSE(menus.ShowsPageNumber(*child));
}

TEST_F(PageRender, CaptionWithoutBackgroundLeavesThePictureVisible) {
  CMenuTextItem item;
  item.text = L"WWWWWWWW";
  item.textColor = 0xFFFFFF;
  ASSERT_EQ(CMenuTextItem::kNoColor, item.bkColor);
  CDibBitmap b;
  ASSERT_TRUE(b.Create(200, 40, 24));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) b.SetPixel(x, y, 0x0000AA);
  item.Draw(b, {0, 0, 200, 40}, true, DT_CENTER | DT_SINGLELINE);
  EXPECT_TRUE(AnyPixel(b, {0, 0, 200, 40}, 0xFFFFFF));
  EXPECT_TRUE(AnyPixel(b, {0, 0, 200, 40}, 0x0000AA));
  EXPECT_EQ(0x0000AA, b.GetPixel(1, 1));
  item.bkColor = 0x00AA00;
  item.Draw(b, {0, 0, 200, 40}, true, DT_CENTER | DT_SINGLELINE);
  EXPECT_EQ(0x00AA00, b.GetPixel(1, 1));
}

}  // namespace
