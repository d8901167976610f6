// The page background dialog (118) and the default style dialog (122) in-process, from
// the product skin, driven by clicks and colour choices as the controls give them and
// answered through a scripted prompt: which pictures stay in the project after each way
// through a dialog, what each page then shows, the colours, the modified flag, closing
// the window with Alt+F4, and the dialogs as they look.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "ColorImageDialog.h"
#include "MediaAsset.h"
#include "MenuBackgroundForm.h"
#include "MenuDialogTestSupport.h"
#include "MenuDialogs.h"
#include "MenuPage.h"
#include "MenuStyle.h"
#include "MenuTestSupport.h"
#include "ModelTestSupport.h"
#include "ScriptedPrompt.h"
#include "TestEnv.h"
#include "WindowDriver.h"

namespace {

using dialogtest::Click;
using dialogtest::PickColor;
using B = CMenuBackgroundForm;
using S = CColorImageDialog;

// The values index kPicNames and kPicColours and key the ids map, and SetUp walks them from
// kDefault to kB. A new picture therefore needs an entry in both arrays at the same place, and the
// loop's end moved if it comes last.
enum Pic { kDefault, kOwn, kA, kB };
const wchar_t* const kPicNames[] = {L"default.bmp", L"own.bmp", L"a.bmp", L"b.bmp"};
const COLORREF kPicColours[] = {RGB(90, 90, 90), RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200)};

// One user action in a dialog. The page background test handles all seven; the default style test
// handles the two imports, kColourKind and kFillOrange and fails on the rest, so its table must
// keep to those four.
enum Step { kImportA, kImportB, kInheritOn, kInheritOff, kColourKind, kPictureKind, kFillOrange };
// The ways out of a dialog, also the index into kEndNames. kClose and kCancel are expected to
// leave the same state behind; they differ in how the form is told, by WM_CLOSE or by its button.
enum End { kOk, kCancel, kClose };
const char* const kEndNames[] = {"OK", "Cancel", "close"};

// Gives every test two top-level pages that start out following a default style with a picture.
// The project comes from the base class; the menu style is a single shared instance, so a test
// that changes it must not count on the fixture to have put back more than SetUp writes.
class StyleDialogs : public modeltest::ProjectTest {
 protected:
  static void SetUpTestSuite() { apptest::LoadProductSkin(); }
  // The order matters: the style gets its picture before ApplyDefaultStyleToAllMenus copies it to
  // the pages, and both pages exist by then. The modified and shutdownPrompt flags are cleared
  // last, so that what a test later finds set comes from its own steps and not from this
  // preparation.
  void SetUp() override {
    project.SetPrompt(&prompt);
    menutest::AddBuiltInTemplates(project);
    dir = orvtest::MakeScratchDir(L"style_pictures");
    for (int p = kDefault; p <= kB; ++p)
      ASSERT_TRUE(dialogtest::WriteSolidPicture(dir + kPicNames[p], kPicColours[p]));
    ids[kDefault] = Import(kDefault);
    CMenuStyle& style = CMenuStyle::Instance();
    style.backgroundType = 1;
    style.pictureAssetId = ids[kDefault];
    root = project.Menus().GetFirstMenu();
    other = project.Menus().AddPageAfter(root);
    ASSERT_TRUE(other);
    // Top-level pages hold buttons (removing any asset takes empty ones out of the chain).
    root->buttons.NewButton(-1);
    other->buttons.NewButton(-1);
    project.ApplyDefaultStyleToAllMenus();
    project.SetCurrentMenu(root->Id());
    project.SetModified(false);
    project.shutdownPrompt = false;
  }
  // Uses EXPECT because a gtest ASSERT returns without a value and cannot stand in a function that
  // returns one. A failed import gives -1, so the test goes on with an id that should match no
  // picture.
  int32_t Import(Pic p) {
    CMediaAsset* asset = nullptr;
    EXPECT_EQ(project.AddImageAsset((dir + kPicNames[p]).c_str(), &asset), 0);
    return asset ? asset->GetId() : -1;
  }
  // The page shows its own picture, not the default style's.
  void GiveOwnPicture(CMenuPage* page, int32_t picture) {
    // Type 1 is the picture and 0 the plain colour. The fields are written straight into the page,
    // without the dialog, so this can prepare a look before the form under test is opened.
    page->background.inherit = false;
    page->background.type = 1;
    page->background.assetId = picture;
  }
  // The count comes first because ids[p] would insert a zero id for a picture not yet imported.
  // Such a picture counts as absent, so an entry in a "gone" list proves something just when the
  // case really imported it.
  bool InProject(Pic p) { return ids.count(p) && project.GetAsset(ids[p]) != nullptr; }
  HWND In(UIFormBase& form, int id) { return form.GetControlWnd(id); }
  // Checks that the control is enabled before clicking, so a step the dialog does not offer shows
  // up as a failure. A failed ASSERT leaves this helper alone; the calling test runs on.
  void ClickIn(UIFormBase& form, int id) {
    HWND button = In(form, id);
    ASSERT_TRUE(button) << id;
    ASSERT_TRUE(IsWindowEnabled(button)) << id << " is disabled";
    Click(button);
  }
  // The answer is queued before the click, because the form asks the scripted prompt for a file
  // while it handles that click.
  void ImportIn(UIFormBase& form, int importButton, Pic p) {
    prompt.openChoices.push_back({dir + kPicNames[p]});
    ClickIn(form, importButton);
  }
  void EndDialog(UIFormBase& form, End end) {
    // SendMessageW returns after the form has handled WM_CLOSE, so the caller can check the result
    // straight away, as after a button click.
    if (end == kClose)
      SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
    else
      ClickIn(form, end == kOk ? IDOK : IDCANCEL);
  }

  ScriptedPrompt prompt;
  dialogtest::Owner owner;
  std::wstring dir;
  // The asset id each picture has in the current case. Cases erase entries and import again, so an
  // id must not be carried over from one case to the next.
  std::map<Pic, int32_t> ids;
  CMenuPage* root = nullptr;
  CMenuPage* other = nullptr;
};

// Through the page background dialog of the root page, whose look at opening is its own
// picture (or the default style); the other page shows the default style's picture, or
// in the "shared" cases the root's own picture too.
TEST_F(StyleDialogs, PageBackgroundKeepsThePicturesThatAreShown) {
  // "shows" is the picture whose id the root page holds at the end, even when "kind" is 0 and the
  // page paints a colour. "kept" and "gone" need not name every picture. Example, "import, default
  // style, own again, OK": the page goes from own to a.bmp, then takes the default picture, and
  // leaving the style keeps that id; own.bmp and a.bmp are then shown nowhere and must be gone.
  struct Case {
    const char* what;
    bool own, shared;
    std::vector<Step> steps;
    End end;
    std::vector<Pic> kept, gone;
    Pic shows;
    bool inherits;
    int32_t kind;
  } cases[] = {
      {"import, OK", true, false, {kImportA}, kOk, {kA, kDefault}, {kOwn}, kA, false, 1},
      {"import, Cancel", true, false, {kImportA}, kCancel, {kOwn, kDefault}, {kA}, kOwn, false, 1},
      {"import, close", true, false, {kImportA}, kClose, {kOwn, kDefault}, {kA}, kOwn, false, 1},
      {"two imports, OK", true, false, {kImportA, kImportB}, kOk, {kB, kDefault}, {kA, kOwn}, kB, false, 1},
      {"two imports, Cancel", true, false, {kImportA, kImportB}, kCancel, {kOwn, kDefault}, {kA, kB}, kOwn, false, 1},
      {"to the default style, Cancel", true, false, {kInheritOn}, kCancel, {kOwn, kDefault}, {}, kOwn, false, 1},
      {"to the default style, OK", true, false, {kInheritOn}, kOk, {kDefault}, {kOwn}, kDefault, true, 1},
      {"import, default style, Cancel", true, false, {kImportA, kInheritOn}, kCancel, {kOwn}, {kA}, kOwn, false, 1},
      {"import, default style, own again, OK", true, false, {kImportA, kInheritOn, kInheritOff}, kOk, {kDefault},
       {kA, kOwn}, kDefault, false, 1},
      {"from the default style: import, OK", false, false, {kInheritOff, kImportA}, kOk, {kA, kDefault}, {}, kA,
       false, 1},
      {"from the default style: import, Cancel", false, false, {kInheritOff, kImportA}, kCancel, {kDefault}, {kA},
       kDefault, true, 1},
      {"a picture another page shows: import, OK", true, true, {kImportA}, kOk, {kA, kOwn}, {}, kA, false, 1},
      {"colour, then Cancel", true, false, {kFillOrange}, kCancel, {kOwn}, {}, kOwn, false, 1},
      {"colour, then OK: the picture stays for the page", true, false, {kFillOrange}, kOk, {kOwn}, {}, kOwn,
       false, 0},
      {"import, colour, picture, close", true, false, {kImportA, kColourKind, kPictureKind}, kClose, {kOwn}, {kA},
       kOwn, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgets the pictures of the case before, so that InProject cannot answer for an old import.
    ids.erase(kOwn);
    ids.erase(kA);
    ids.erase(kB);
    // Both pages follow the style again before it is applied, which wipes the look the previous
    // case left. The own picture is given afterwards, since applying the style to a page that
    // inherits would overwrite it.
    root->background.inherit = true;
    other->background.inherit = true;
    project.ApplyDefaultStyleToAllMenus();
    if (c.own) {
      ids[kOwn] = Import(kOwn);
      GiveOwnPicture(root, ids[kOwn]);
      if (c.shared) GiveOwnPicture(other, ids[kOwn]);
    }
    // Taken after the preparation: the default picture's id, or the root's own in the shared case.
    // It must be unchanged at the end, whichever pictures the dialog removes.
    const int32_t otherShows = other->background.assetId;
    project.SetModified(false);
    project.shutdownPrompt = false;

    // Created without a modal run, so the test can click and look at the project between steps on
    // the same thread.
    B form(project, *root);
    ASSERT_TRUE(form.CreateForm(owner.Handle(), false));
    ShowWindow(form.Handle(), SW_SHOW);
    for (Step step : c.steps) {
      switch (step) {
        case kImportA:
        case kImportB: {
          const Pic p = step == kImportA ? kA : kB;
          ImportIn(form, B::kImport, p);
          // This dialog edits the page itself, so the new picture's id can be read from the page
          // right after the import, before OK.
          ids[p] = root->background.assetId;
          ASSERT_TRUE(InProject(p));
          break;
        }
        case kInheritOn: ClickIn(form, B::kInheritBackground); break;
        case kInheritOff: ClickIn(form, B::kOwnBackground); break;
        case kColourKind: ClickIn(form, B::kColorKind); break;
        case kPictureKind: ClickIn(form, B::kPictureKind); break;
        // Picking a fill colour also switches the page from picture to colour, which is why the
        // "colour, then OK" case expects kind 0 while the page still holds own.bmp.
        case kFillOrange: PickColor(In(form, B::kFill), RGB(255, 128, 0)); break;
      }
    }
    EndDialog(form, c.end);
    // The result is 1 for OK and 2 for both Cancel and closing the window, the values of IDOK and
    // IDCANCEL.
    EXPECT_EQ(form.ModalResult(), c.end == kOk ? 1 : 2) << kEndNames[c.end];
    form.Destroy();

    for (Pic p : c.kept) EXPECT_TRUE(InProject(p)) << "picture " << p << " was removed";
    for (Pic p : c.gone) EXPECT_FALSE(InProject(p)) << "picture " << p << " stayed";
    EXPECT_EQ(root->background.assetId, ids[c.shows]);
    EXPECT_EQ(root->background.inherit, c.inherits);
    EXPECT_EQ(root->background.type, c.kind);
    EXPECT_EQ(other->background.assetId, otherShows) << "the other page changed";
    // The page was changed while the dialog was open, yet after Cancel or close the project must
    // count as unmodified, with nothing to ask about at shutdown.
    EXPECT_EQ(project.IsModified(), c.end == kOk);
    EXPECT_EQ(project.shutdownPrompt, c.end == kOk);
  }
}

// Follows the live editing: each choice must reach the page and raise one content change, and
// Cancel must bring back everything the page had at opening.
TEST_F(StyleDialogs, PageBackgroundAppliesEveryChoiceAtOnce) {
  // The page starts with its own background and its own colours, so that the colour pickers are
  // enabled and Cancel has values to restore that differ from the style's.
  GiveOwnPicture(root, ids[kDefault]);
  root->buttons.inheritColors = false;
  root->buttons.SetButtonColors(RGB(1, 1, 1), RGB(2, 2, 2));
  int changes = 0;
  // The event calls a method on an object, so the count sits behind a pointer in this small
  // listener.
  struct Counter {
    int* n;
    void On() { ++*n; }
  } counter{&changes};
  project.MenuContentChanged().Add(&counter, &Counter::On);

  B form(project, *root);
  ASSERT_TRUE(form.CreateForm(owner.Handle(), false));
  EXPECT_TRUE(dialogtest::Checked(In(form, B::kPictureKind)));
  EXPECT_TRUE(dialogtest::Checked(In(form, B::kOwnColors)));
  EXPECT_TRUE(IsWindowEnabled(In(form, B::kSelection)));

  // A fill colour while the picture is on switches the page to the colour.
  PickColor(In(form, B::kFill), RGB(10, 20, 30));
  EXPECT_EQ(root->background.type, 0);
  EXPECT_EQ(root->background.fillColor, RGB(10, 20, 30));
  EXPECT_TRUE(dialogtest::Checked(In(form, B::kColorKind)));
  EXPECT_FALSE(dialogtest::Checked(In(form, B::kPictureKind)));

  PickColor(In(form, B::kSelection), RGB(200, 0, 200));
  EXPECT_EQ(root->buttons.selectionColor, RGB(200, 0, 200));
  // Picking one button colour must leave the other as it was.
  EXPECT_EQ(root->buttons.activationColor, RGB(2, 2, 2));

  // Back to the default colours: the pickers go off and the page takes them at once.
  ClickIn(form, B::kInheritColors);
  EXPECT_FALSE(IsWindowEnabled(In(form, B::kSelection)));
  EXPECT_FALSE(IsWindowEnabled(In(form, B::kActivation)));
  EXPECT_EQ(root->buttons.selectionColor, CMenuStyle::Instance().selectionColor);
  EXPECT_EQ(dialogtest::PickerColor(In(form, B::kSelection)), CMenuStyle::Instance().selectionColor);
  // One change each for the fill colour, the selection colour and the return to the default
  // colours. The listener was added before the form was made, so this also shows that opening
  // raised none.
  EXPECT_EQ(changes, 3);

  ClickIn(form, IDCANCEL);
  form.Destroy();
  EXPECT_EQ(root->background.type, 1);
  EXPECT_EQ(root->background.fillColor, 0u);
  EXPECT_FALSE(root->buttons.inheritColors);
  EXPECT_EQ(root->buttons.selectionColor, RGB(1, 1, 1));
  EXPECT_EQ(changes, 4);  // Cancel redraws the page it put back
  // The listener lives on this function's stack while the project belongs to the fixture, so it
  // has to be taken off before the test returns.
  project.MenuContentChanged().Remove(&counter, &Counter::On);
}

// The first half feeds the page dialog a text file; the second looks at what the open dialog was
// asked for and at the remembered folder, using the style dialog.
TEST_F(StyleDialogs, AFileThatIsNoPictureIsToldAndChangesNothing) {
  const std::wstring text = dir + L"notes.txt";
  ASSERT_TRUE(orvtest::WriteWholeFile(text, "no picture\n"));
  const size_t assets = project.Media().GetAssets().size();
  B page(project, *root);
  ASSERT_TRUE(page.CreateForm(owner.Handle(), false));
  ClickIn(page, B::kOwnBackground);
  prompt.openChoices.push_back({text});
  ClickIn(page, B::kImport);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, apptest::UiString(15));
  EXPECT_EQ(prompt.shown[0].caption, apptest::UiString(29));
  // The type also carries the button flags, so the icon bits are masked out before comparing.
  EXPECT_EQ(prompt.shown[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
  // Owned by the dialog and not by the main window, so the message stands in front of the form and
  // blocks it until answered.
  EXPECT_EQ(prompt.shown[0].owner, page.Handle());
  EXPECT_EQ(root->background.assetId, ids[kDefault]);
  EXPECT_EQ(project.Media().GetAssets().size(), assets);
  ClickIn(page, IDCANCEL);
  page.Destroy();

  // The open dialog asked for pictures, starting in the last picture folder; a picture
  // imported moves that folder.
  ASSERT_FALSE(prompt.openRequests.empty());
  const std::wstring filter = prompt.openRequests[0].filter;
  EXPECT_NE(filter.find(L"*.JPEG;*.JPG;*.BMP;*.PNG"), std::wstring::npos);
  EXPECT_FALSE(prompt.openRequests[0].multiSelect);
  // A value unlike the pictures' folder, so that the starting folder and the folder stored after
  // the import can be told apart.
  project.Settings().lastPictureFolder = L"C:\\before\\";
  S style(project);
  ASSERT_TRUE(style.CreateForm(owner.Handle(), false));
  prompt.openChoices.push_back({dir + kPicNames[kA]});
  ClickIn(style, S::kImport);
  EXPECT_EQ(prompt.openRequests.back().initialFolder, L"C:\\before\\");
  EXPECT_EQ(project.Settings().lastPictureFolder, dir);
  ClickIn(style, IDCANCEL);
  style.Destroy();
}

// Through the default style dialog. The root page follows the style; the other page
// follows it too, or (the "stopped inheriting" cases) keeps showing the picture the
// style had when it stopped.
TEST_F(StyleDialogs, DefaultStyleKeepsThePicturesThatAreShown) {
  // "style" is the picture the style holds at the end, even with kind 0. Example, "two imports,
  // OK": the style goes from default.bmp to a.bmp to b.bmp; b.bmp is kept for the style and
  // default.bmp for the other page, while a.bmp has no user left and must go.
  struct Case {
    const char* what;
    bool otherOwn;
    std::vector<Step> steps;
    End end;
    std::vector<Pic> kept, gone;
    Pic style;
    int32_t kind;
  } cases[] = {
      {"import, OK", false, {kImportA}, kOk, {kA}, {kDefault}, kA, 1},
      {"import, OK, a page still shows the old picture", true, {kImportA}, kOk, {kA, kDefault}, {}, kA, 1},
      {"import, Cancel", false, {kImportA}, kCancel, {kDefault}, {kA}, kDefault, 1},
      {"import, close", false, {kImportA}, kClose, {kDefault}, {kA}, kDefault, 1},
      {"two imports, OK", true, {kImportA, kImportB}, kOk, {kB, kDefault}, {kA}, kB, 1},
      {"two imports, Cancel", false, {kImportA, kImportB}, kCancel, {kDefault}, {kA, kB}, kDefault, 1},
      {"a colour, OK", false, {kFillOrange}, kOk, {kDefault}, {}, kDefault, 0},
      {"import, then the colour, OK", false, {kImportA, kColourKind}, kOk, {kA}, {kDefault}, kA, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ids.erase(kA);
    ids.erase(kB);
    // A case ending in OK may have removed the default picture from the project, so it is imported
    // again when missing, and the style below gets the new id.
    if (!InProject(kDefault)) ids[kDefault] = Import(kDefault);
    CMenuStyle& style = CMenuStyle::Instance();
    style.backgroundType = 1;
    style.pictureAssetId = ids[kDefault];
    style.fillColor = 0;
    root->background.inherit = true;
    other->background.inherit = true;
    project.ApplyDefaultStyleToAllMenus();
    // Set after the style was applied: the page has just received the default picture and now
    // keeps it, as a page does that stops inheriting.
    if (c.otherOwn) other->background.inherit = false;
    project.SetModified(false);

    S form(project);
    ASSERT_TRUE(form.CreateForm(owner.Handle(), false));
    EXPECT_TRUE(dialogtest::Checked(In(form, S::kPictureKind)));
    for (Step step : c.steps) {
      switch (step) {
        case kImportA:
        case kImportB: {
          const Pic p = step == kImportA ? kA : kB;
          ImportIn(form, S::kImport, p);
          // Unlike the page dialog, this one collects its choices in a working copy. The new id is
          // read from there, and the pages must go on showing the old picture until OK.
          ids[p] = form.Working().picture;
          ASSERT_TRUE(InProject(p));
          EXPECT_EQ(root->background.assetId, ids[kDefault]) << "the page changed before OK";
          break;
        }
        case kColourKind: ClickIn(form, S::kColorKind); break;
        case kFillOrange: PickColor(In(form, S::kFill), RGB(255, 128, 0)); break;
        default: FAIL() << "no such step here";
      }
    }
    EndDialog(form, c.end);
    form.Destroy();

    for (Pic p : c.kept) EXPECT_TRUE(InProject(p)) << "picture " << p << " was removed";
    for (Pic p : c.gone) EXPECT_FALSE(InProject(p)) << "picture " << p << " stayed";
    EXPECT_EQ(style.pictureAssetId, ids[c.style]);
    EXPECT_EQ(style.backgroundType, c.kind);
    EXPECT_EQ(root->background.assetId, ids[c.style]);
    EXPECT_EQ(root->background.type, c.kind);
    // A page that stopped inheriting stays with the default picture even when OK gives the style
    // another one.
    EXPECT_EQ(other->background.assetId, c.otherOwn ? ids[kDefault] : ids[c.style]);
    EXPECT_EQ(project.IsModified(), c.end == kOk);
  }
}

// The style's colours reach every page that follows it, and no other.
TEST_F(StyleDialogs, DefaultColoursReachThePagesThatFollowTheStyle) {
  // A submenu page below root, to show that the style reaches further than the top-level chain.
  CMenuPage* child = project.AddMenu(root, -1);
  ASSERT_TRUE(child);
  project.ApplyDefaultStyleToAllMenus();
  other->buttons.inheritColors = false;
  other->buttons.SetButtonColors(RGB(7, 7, 7), RGB(8, 8, 8));
  other->background.inherit = false;
  // Held across the dialog, so OK has to recolour the existing button; the check after OK reads
  // through this same pointer.
  CMenuButton* button = root->buttons.Buttons().front().get();

  S form(project);
  ASSERT_TRUE(form.CreateForm(owner.Handle(), false));
  PickColor(In(form, S::kSelection), RGB(250, 200, 0));
  PickColor(In(form, S::kActivation), RGB(0, 200, 250));
  PickColor(In(form, S::kFill), RGB(40, 0, 60));
  // A COLORREF keeps red in its lowest byte, so 0xFF0000 is RGB(0, 0, 255), the blue the page had
  // before the dialog opened.
  EXPECT_EQ(root->buttons.selectionColor, 0xFF0000u) << "the pages changed before OK";
  ClickIn(form, IDOK);
  form.Destroy();

  for (CMenuPage* page : {root, child}) {
    EXPECT_EQ(page->buttons.selectionColor, RGB(250, 200, 0)) << page->Id();
    EXPECT_EQ(page->buttons.activationColor, RGB(0, 200, 250)) << page->Id();
    EXPECT_EQ(page->background.type, 0) << page->Id();
    EXPECT_EQ(page->background.fillColor, RGB(40, 0, 60)) << page->Id();
  }
  // The page's colours are also copied to its buttons, so the button itself is checked as well as
  // the page.
  EXPECT_EQ(button->selectionColor, RGB(250, 200, 0));
  EXPECT_EQ(other->buttons.selectionColor, RGB(7, 7, 7));
  EXPECT_EQ(other->background.type, 1);
  EXPECT_TRUE(project.shutdownPrompt);
}

// Alt+F4 on the running dialogs is Cancel; they reopen where they were closed. Each is
// photographed with its content.
TEST_F(StyleDialogs, AltF4IsCancelAndTheDialogsReopenWhereTheyWere) {
  ids[kOwn] = Import(kOwn);
  GiveOwnPicture(root, ids[kOwn]);
  project.SetModified(false);
  auto altF4 = [] {
    INPUT keys[4] = {};
    // Alt down, F4 down, F4 up, Alt up: the entries from index 2 on are releases. Without them the
    // keys would stay pressed for whatever runs next on the desktop.
    const WORD vk[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
    for (int i = 0; i < 4; ++i) {
      keys[i].type = INPUT_KEYBOARD;
      keys[i].ki.wVk = vk[i];
      keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, keys, sizeof(INPUT));
  };
  // The run functions take just an owner window, so the project and page they work on come from
  // shared state; SetUp has made root the current menu.
  struct Run {
    const wchar_t* shot;
    int importId;
    int (*open)(HWND);
  } runs[] = {{L"dialog_page_background", B::kImport, RunMenuBackgroundDialog},
              {L"dialog_default_style", S::kImport, RunDefaultStyleDialog}};
  for (const Run& run : runs) {
    const size_t assets = project.Media().GetAssets().size();
    prompt.openChoices.push_back({dir + kPicNames[kA]});
    RECT moved = {0, 0, 0, 0};
    int result = 0;
    // The modal run blocks its thread until the dialog ends, so the clicks and keys come from
    // another one. The results cross over in the captured variables and are read after DriveDuring
    // returns.
    drive::DriveDuring(
        [&] {
          HWND dialog = drive::WaitFor([&] { return drive::FindWindowWithControl(0, run.importId); });
          ASSERT_TRUE(dialog);
          // A failed ASSERT below leaves the lambda early. The dialog still has to be ended then,
          // or the modal run would never return.
          dialogtest::CancelOnExit cancel{dialog};
          // Moved from this thread, the window's thread takes the move in its own time.
          SetWindowPos(dialog, nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
          ASSERT_TRUE(drive::WaitUntil([&] { return drive::ScreenRect(dialog).left == 120; }));
          drive::Settle(dialog, 200);
          moved = drive::ScreenRect(dialog);
          // Clicks with the real mouse, so another window lying over the button makes it fail; the
          // message then names the window found at the button's centre.
          auto click = [&](int id) -> ::testing::AssertionResult {
            HWND button = drive::FindControl(dialog, id);
            if (drive::Click(button)) return ::testing::AssertionSuccess();
            const RECT b = drive::ScreenRect(button);
            HWND hit = WindowFromPoint(POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2});
            return ::testing::AssertionFailure() << "over " << id << " lies " << orvtest::ToUtf8(drive::ClassName(hit))
                                                 << " '" << orvtest::ToUtf8(drive::Text(hit)) << "' id "
                                                 << GetDlgCtrlID(hit) << "; " << drive::DescribeWindows(0);
          };
          if (run.open == RunMenuBackgroundDialog) ASSERT_TRUE(click(B::kOwnBackground));
          ASSERT_TRUE(click(run.importId));
          ASSERT_TRUE(drive::WaitUntil([&] { return project.Media().GetAssets().size() == assets + 1; }))
              << "the click imported nothing";
          drive::Settle(dialog, 300);
          EXPECT_TRUE(drive::Screenshot(run.shot));
          // SendInput goes to the window with the keyboard focus, so the dialog must be in front
          // before Alt+F4 is typed, or the keys would close something else.
          SetForegroundWindow(dialog);
          altF4();
          EXPECT_TRUE(drive::WaitUntil([&] { return !IsWindow(dialog); }, 5000)) << "Alt+F4 left the dialog open";
        },
        [&] { result = run.open(owner.Handle()); });
    EXPECT_EQ(result, IDCANCEL) << orvtest::ToUtf8(run.shot);
    // The count is back to where it was before the dialog, so Cancel has removed the import, and
    // the next run starts from the same set of pictures.
    EXPECT_EQ(project.Media().GetAssets().size(), assets) << "the imported picture stayed";
    EXPECT_EQ(root->background.assetId, ids[kOwn]);
    EXPECT_FALSE(project.IsModified());

    // Opened again, without a modal run, where it was closed.
    std::unique_ptr<UIFormBase> again;
    if (run.open == RunMenuBackgroundDialog)
      again = std::make_unique<B>(project, *root);
    else
      again = std::make_unique<S>(project);
    ASSERT_TRUE(again->CreateForm(owner.Handle(), false));
    const RECT r = drive::ScreenRect(again->Handle());
    // Position alone is compared, since the move above kept the size with SWP_NOSIZE.
    EXPECT_EQ(r.left, moved.left);
    EXPECT_EQ(r.top, moved.top);
    SendMessageW(again->Handle(), WM_CLOSE, 0, 0);
    again->Destroy();
  }
}

}  // namespace
