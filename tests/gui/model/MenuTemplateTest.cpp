// The built-in templates: ids in creation order, kinds, names and their 320 x 180
// thumbnails from the program's bitmap resources; and the model's start-up.
#include <gtest/gtest.h>

#include "DibBitmap.h"
#include "MenuStyle.h"
#include "MenuTemplate.h"
#include "ProjectModel.h"
#include "ProjectProperties.h"

namespace {

TEST(MenuTemplate, KindsNamesAndThumbnails) {
  CNoMenuTemplate none;
  CDefaultMenuTemplate menu;
  EXPECT_EQ(none.GetId() + 1, menu.GetId());
  struct Case {
    const CMenuTemplate& t;
    int32_t kind;
    const wchar_t* name;
  } cases[] = {{none, 0, L"No menu"}, {menu, 1, L"Default menu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(c.kind, c.t.GetKind());
    EXPECT_STREQ(c.name, c.t.GetName());
    std::unique_ptr<CDibBitmap> thumb = c.t.GetThumbnail();
    ASSERT_NE(nullptr, thumb);
    EXPECT_EQ(320, thumb->Width());
    EXPECT_EQ(180, thumb->Height());
    EXPECT_EQ(24, thumb->Bits());
  }
}

TEST(ProjectModel, StartUpAddsTheTemplatesAndTheDefaultStyle) {
  CProjectModel model;
  CProjectProperties& project = model.Project();
  EXPECT_EQ(&project, CProjectProperties::Current());
  model.AddBuiltInTemplates();
  ASSERT_EQ(2u, project.Templates().size());
  const CMenuTemplate* none = project.Templates().front().get();
  const CMenuTemplate* menu = project.Templates().back().get();
  EXPECT_EQ(0, none->GetKind());
  EXPECT_EQ(1, menu->GetKind());
  EXPECT_EQ(none->GetId() + 1, menu->GetId());
  EXPECT_EQ(menu->GetId(), project.GetCurrentTemplate());
  EXPECT_EQ(menu, project.GetTemplate(menu->GetId()));
  // The default style: blue and green, a picture when the background could be imported,
  // black otherwise; the project is not marked modified either way.
  const CMenuStyle& style = CMenuStyle::Instance();
  EXPECT_EQ(COLORREF(0xFF0000), style.selectionColor);
  EXPECT_EQ(COLORREF(0x00FF00), style.activationColor);
  EXPECT_EQ(style.pictureAssetId != -1 ? 1 : 0, style.backgroundType);
  EXPECT_FALSE(project.IsModified());
}

}  // namespace
