// XML snippets of the skin description, each loaded as a whole skin: the result code, the
// log lines of the load and the fields of the records that were read.
#include <gtest/gtest.h>

#include <functional>

#include "SkinTestSupport.h"
#include "TestEnv.h"
#include "UIResButton.h"
#include "UIResColorPicker.h"
#include "UIResCombobox.h"
#include "UIResEdit.h"
#include "UIResGroupbox.h"
#include "UIResListView.h"
#include "UIResManualCtrl.h"
#include "UIResPanel.h"
#include "UIResProgressBar.h"
#include "UIResPropertyList.h"
#include "UIResScrollbar.h"
#include "UIResSlider.h"
#include "UIResStatic.h"
#include "UiTestData.h"

using uitest::Control;

namespace {

// 0x80004005 is E_FAIL. In the expected logs this line comes last, after the line of the reader
// that gave up.
const char kFailLine[] = "UIResManager::LoadSkinInfo - XML thrown an exception, err: 0x80004005, ()!";
// 0x80004003 is E_POINTER. The cases expect it where a required attribute is absent, such as the
// type of a form, button or static or the y of a position, and where a fontinfo has no child
// element. No reader line explains the cause, so apart from the form or control line this is all
// the log holds.
const char kPointerLine[] = "UIResManager::LoadSkinInfo - XML thrown an exception, err: 0x80004003, ()!";
// Font 7 of every control snippet's skin, for the fontRef elements.
const char kFonts[] = "<UIResFonts><fontinfo nID=\"7\"><font size=\"10\"/></fontinfo></UIResFonts>";

// A container form 7 holding the controls.
std::string Controls(const std::string& controls) {
  // The form has no position: the FormControls element is child enough for a container. Font 7 and
  // form 7 share a number but are looked up in separate tables.
  return std::string(kFonts) + "<UIResForm nID=\"7\" type=\"container\"><FormControls>" + controls +
         "</FormControls></UIResForm>";
}

// The line naming the control that stopped the load. It stands between the control reader's own
// message, if there is one, and the closing exception line, and its code has to match that closing
// line: pass 0x80004003 together with kPointerLine.
std::string ControlFailed(int id, const char* code = "0x80004005") {
  return "UIResManager::ReadForm - control " + std::to_string(id) + " of form 7 cannot be read, err: " + code;
}

using Check = std::function<void(const UIResManager&, const std::wstring& folder)>;

// One snippet with the result it must give. The log is expected even for loads that succeed, so an
// empty list says that nothing may be reported. A null check means that the result code and the
// log are all there is to test.
struct Case {
  const char* what;
  std::string body;
  HRESULT hr;
  std::vector<std::string> log;
  Check check;
};

// Loads the snippets one after another, each into a manager of its own, so that records of one
// case cannot satisfy the checks of the next. The com object is declared before the managers and
// so outlives them. The expectations here do not stop the loop: a failing case is reported under
// its name and the rest still run.
void RunCases(const std::vector<Case>& cases) {
  com::Initializer com;
  // The missing dib case spells out this folder name in its expected log line, so the two have to
  // change together.
  std::wstring folder = orvtest::MakeScratchDir(L"snippets");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIResManager res;
    uitest::SkinLoad load = uitest::LoadSkinBody(res, folder, c.body);
    EXPECT_EQ(load.hr, c.hr);
    uitest::ExpectLog(load.log, c.log);
    // Runs after failed loads too, which lets a case look at what was kept before the failure, or
    // prove that a form was not kept.
    if (c.check) c.check(res, folder);
  }
}

// The structure starts zeroed, so a null font gives 0 and not a stray value. The sign is kept: a
// positive height is that of the character cell, a negative one that of the characters without
// internal leading.
LONG FontHeight(HFONT font) {
  LOGFONTW lf = {};
  GetObjectW(font, sizeof(lf), &lf);
  return lf.lfHeight;
}

}  // namespace

// Covers the three tables that forms refer to. An element without an id fails the whole load,
// while an empty section is just logged. Strings read before the failing element stay in the
// manager: in the case of the string without id, string 1 is still found after E_FAIL.
TEST(SkinSnippets, StringsFontsAndBitmaps) {
  std::vector<Case> cases = {
      {"line breaks, duplicate ids, odd ids",
       "<UIResStrings><str nID=\"1\">a\\nb</str><str nID=\"2\">first</str><str nID=\"2\">second</str>"
       "<str nID=\"12abc\">twelve</str><str nID=\"abc\">zero</str><str nID=\" -3\">minus</str>"
       "<str nID=\"4\">x\ny</str><note nID=\"5\">skipped</note></UIResStrings>",
       S_OK, {}, [](const UIResManager& r, const std::wstring&) {
         // The snippet holds a backslash and the letter n as two characters, and the reader makes
         // one line break of them. String 4 has a real line break in the XML instead.
         EXPECT_EQ(r.GetString(1), L"a\nb");
         EXPECT_EQ(r.GetString(2), L"second");
         // Ids are read as a leading number: "12abc" gives 12, "abc" has no digits and gives 0,
         // and " -3" gives -3 past its leading space.
         EXPECT_EQ(r.GetString(12), L"twelve");
         EXPECT_EQ(r.GetString(0), L"zero");
         EXPECT_EQ(r.GetString(-3), L"minus");
         // Checks that a line break survives, without fixing the exact text around it.
         EXPECT_NE(r.GetString(4).find(L'\n'), std::wstring::npos);
         // Four dashes are the answer for an id that is not in the table. The note element has an
         // nID, but it is not a str and so adds nothing.
         EXPECT_EQ(r.GetString(5), L"----");
       }},
      {"string without id", "<UIResStrings><str nID=\"1\">a</str><str>b</str></UIResStrings>", E_FAIL,
       {"UIResManager::ReadStrings - found string without ID.", kFailLine},
       [](const UIResManager& r, const std::wstring&) { EXPECT_EQ(r.GetString(1), L"a"); }},
      {"empty sections", "<UIResStrings/><UIResFonts/><UIResDibs/>", S_OK,
       {"UIResManager::ReadStrings - empty UIResStrings tag found",
        "UIResManager::ReadFonts - empty UIResFonts tag found", "UIResManager::ReadDibs - empty UIResDibs tag found"},
       nullptr},
      {"sections anywhere, read before the forms; the second ignored",
       "<UIResForm nID=\"7\" type=\"container\"><FormControls><edit nID=\"1\"><fontRef nID=\"3\"/></edit>"
       "</FormControls></UIResForm><x><UIResFonts><fontinfo nID=\"3\"><f size=\"9\"/></fontinfo></UIResFonts></x>"
       "<UIResStrings><str nID=\"1\">one</str></UIResStrings><UIResStrings><str nID=\"1\">two</str></UIResStrings>",
       S_OK, {"UIResManager::ReadResources - more than one strins section found"},
       [](const UIResManager& r, const std::wstring&) {
         // A second section is dropped whole, unlike a repeated id inside one section, where the
         // later string replaces the earlier one.
         EXPECT_EQ(r.GetString(1), L"one");
         // Has to be an ASSERT: with no font 3 the edit would hold null as well, and the
         // comparison below would pass on two nulls.
         ASSERT_TRUE(r.GetFont(3));
         // The font section stands after the form in the document and is nested in another
         // element, yet the edit has its font. That holds as long as the sections are collected
         // before any form is read.
         EXPECT_EQ(Control<UIResEdit>(r, 7, 1)->font, r.GetFont(3));
       }},
      {"fonts: bold only for 1, no size no font",
       "<UIResFonts><fontinfo nID=\"1\"><f size=\"-12\" bold=\"true\"/></fontinfo>"
       "<fontinfo nID=\"2\"><f facename=\"Arial\"/></fontinfo><fontinfo nID=\"3\"><f size=\"8\"/><g/></fontinfo>"
       "</UIResFonts>",
       S_OK, {}, [](const UIResManager& r, const std::wstring&) {
         // Font 1 asks for bold="true", which does not count as set, so the weight stays normal.
         // Its size goes into lfHeight unchanged, sign included.
         LOGFONTW lf = {};
         GetObjectW(r.GetFont(1), sizeof(lf), &lf);
         EXPECT_EQ(lf.lfHeight, -12);
         EXPECT_EQ(lf.lfWeight, FW_NORMAL);
         // A face name without a size makes no font, yet the load goes on without a log line. For
         // font 3 the element g after the sized one does not undo the font already made.
         EXPECT_EQ(r.GetFont(2), nullptr);
         EXPECT_TRUE(r.GetFont(3));
       }},
      {"fontinfo without id", "<UIResFonts><fontinfo><f size=\"1\"/></fontinfo></UIResFonts>", E_FAIL,
       {"UIResManager::ReadFonts - found fontinfo without ID.", kFailLine}, nullptr},
      {"fontinfo holding only text", "<UIResFonts><fontinfo nID=\"1\">Arial</fontinfo></UIResFonts>", E_POINTER,
       {kPointerLine}, nullptr},
      {"empty fontinfo", "<UIResFonts><fontinfo nID=\"1\"></fontinfo></UIResFonts>", E_POINTER, {kPointerLine},
       nullptr},
      {"dib without id", "<UIResDibs><dib>a.bmp</dib></UIResDibs>", E_FAIL,
       {"UIResManager::ReadDibs - found dib without ID.", kFailLine}, nullptr},
      {"missing dib names the full path", "<UIResDibs><dib nID=\"1\">gone.bmp</dib></UIResDibs>", E_FAIL,
       {"UIResManager::ReadDibs - failed to load '" + orvtest::ToUtf8(orvtest::TempDir()) + "snippets\\gone.bmp' dib",
        kFailLine}, nullptr},
  };
  RunCases(cases);
}

// Writes whole documents instead of going through RunCases, because the root elements themselves
// are under test here. The last column is what GetString(1) must return, with the four dashes
// standing for a string that was not read.
TEST(SkinSnippets, RootElements) {
  com::Initializer com;
  std::wstring folder = orvtest::MakeScratchDir(L"roots");
  struct {
    const char* what;
    const char* document;
    HRESULT hr;
    std::vector<std::string> log;
    const wchar_t* string1;
  } const kCases[] = {
      {"no UIResInfo", "<skin><UIResStrings><str nID=\"1\">a</str></UIResStrings></skin>", E_FAIL,
       {"UIResManager::LoadSkinInfo - no root found", kFailLine}, L"----"},
      {"two UIResInfo: the first is read",
       "<skin><UIResInfo><UIResForm nID=\"1\" type=\"container\"><position x=\"1\" y=\"1\"/></UIResForm></UIResInfo>"
       "<UIResInfo><UIResForm nID=\"2\" type=\"container\"><position x=\"1\" y=\"1\"/></UIResForm></UIResInfo></skin>",
       S_OK, {"UIResManager::LoadSkinInfo - 2 UIResInfo elements found, the first one is read"}, L"----"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The cases share one file name, so a document has to be loaded before the next one overwrites
    // it.
    orvtest::WriteWholeFile(folder + L"skin.xml", c.document);
    UIResManager res;
    uitest::SkinLoad load = uitest::LoadSkinFilePath(res, folder + L"skin.xml");
    EXPECT_EQ(load.hr, c.hr);
    uitest::ExpectLog(load.log, c.log);
    EXPECT_EQ(res.GetString(1), c.string1);
  }
  // The table compares one string and cannot tell which root was read, so the document with two
  // roots is loaded again to look at its forms. It is picked by index 1: a case inserted before it
  // would change what is tested.
  UIResManager res;
  orvtest::WriteWholeFile(folder + L"skin.xml", kCases[1].document);
  uitest::LoadSkinFilePath(res, folder + L"skin.xml");
  EXPECT_TRUE(res.FindForm(1));
  EXPECT_FALSE(res.FindForm(2));
}

// Covers what forms of all types share, and the attributes common to the entries of a form. A
// container needs no info element but does need some child; a rect form without an info element
// fails and is not kept.
TEST(SkinSnippets, FormsAndCommonAttributes) {
  std::vector<Case> cases = {
      {"container without info", "<UIResForm nID=\"5\" type=\"container\"><position x=\"1\" y=\"2\"/></UIResForm>",
       S_OK, {}, [](const UIResManager& r, const std::wstring&) { EXPECT_TRUE(r.FindForm(5)); }},
      {"rect without info",
       "<UIResForm nID=\"5\" type=\"rect\"><position x=\"1\" y=\"2\"/></UIResForm>", E_FAIL,
       {"UIResForm::ReadFromXMLNode - no critical form info tag found",
        "UIResManager::ReadForm - form 5 cannot be read, err: 0x80004005", kFailLine},
       [](const UIResManager& r, const std::wstring&) { EXPECT_FALSE(r.FindForm(5)); }},
      {"rect with a liner info only",
       "<UIResForm nID=\"5\" type=\"rect\"><LinerFormInfo>a.bmp</LinerFormInfo></UIResForm>", S_OK, {},
       [](const UIResManager& r, const std::wstring& folder) {
         // The liner element satisfies the search for an info tag although the form is a rect, so
         // the load succeeds with a rect info that was never filled in.
         EXPECT_EQ(r.FindForm(5)->rectInfo.imageFile, folder);  // an empty rect image becomes the folder
         EXPECT_EQ(r.FindForm(5)->liner.imageFile, L"a.bmp");  // not a liner form: left alone
       }},
      {"unknown form type is kept empty and named in the log",
       "<UIResForm nID=\"9\" type=\"Rect\" caption=\"c\"><position x=\"1\" y=\"2\"/><FormControls>"
       "<edit nID=\"1\"><position x=\"0\" y=\"0\"/></edit></FormControls></UIResForm>"
       "<UIResForm nID=\"10\" type=\"container\"><position x=\"1\" y=\"2\"/></UIResForm>",
       S_OK, {"UIResForm::ReadFromXMLNode - unknown form type 'Rect' in form 9"},
       [](const UIResManager& r, const std::wstring&) {
         // Form types are compared with case, so "Rect" is unknown. The caption is still taken,
         // but neither the controls nor the position are: left stays 0 although the snippet gives
         // x as 1.
         const UIResForm* f = r.FindForm(9);
         ASSERT_TRUE(f);
         EXPECT_EQ(f->formType, UIResForm::kTypeNone);
         EXPECT_EQ(f->caption, L"c");
         EXPECT_TRUE(f->controls.empty());
         EXPECT_EQ(f->rect.left, 0);
         // The unknown type does not end the load: the form after it is read as usual.
         EXPECT_TRUE(r.FindForm(10));
       }},
      {"form without children", "<UIResForm nID=\"5\" type=\"container\"/>", E_FAIL,
       {"UIResForm::ReadFromXMLNode - no childs found",
        "UIResManager::ReadForm - form 5 cannot be read, err: 0x80004005", kFailLine},
       nullptr},
      {"form without type", "<UIResForm nID=\"5\"><position x=\"1\" y=\"2\"/></UIResForm>", E_POINTER,
       {"UIResManager::ReadForm - form 5 cannot be read, err: 0x80004003", kPointerLine}, nullptr},
      {"position: width wins over r; missing r keeps 0",
       "<UIResForm nID=\"5\" type=\"container\"><position x=\"10\" y=\"20\" r=\"99\" width=\"5\"/></UIResForm>", S_OK,
       {}, [](const UIResManager& r, const std::wstring&) {
         const RECT& rc = r.FindForm(5)->rect;
         EXPECT_EQ(rc.left, 10);
         EXPECT_EQ(rc.top, 20);
         // The right edge is x plus width, 10 + 5 = 15, and the r of 99 is ignored. With neither a
         // bottom edge nor a height given, bottom stays 0 and does not follow y.
         EXPECT_EQ(rc.right, 15);
         EXPECT_EQ(rc.bottom, 0);
       }},
      {"position without y", "<UIResForm nID=\"5\" type=\"container\"><position x=\"10\"/></UIResForm>", E_POINTER,
       {"UIResManager::ReadForm - form 5 cannot be read, err: 0x80004003", kPointerLine}, nullptr},
      {"control and form reference with one id: the later one stays",
       "<UIResForm nID=\"5\" type=\"container\"><FormControls><edit nID=\"3\"><position x=\"0\" y=\"0\"/></edit>"
       "</FormControls><UIResFormRef nID=\"3\"/><UIResFormRef nID=\"4\"/><FormControls><static nID=\"4\" type=\"\">"
       "<text>t</text></static></FormControls></UIResForm>",
       S_OK, {}, [](const UIResManager& r, const std::wstring&) {
         const UIResForm* f = r.FindForm(5);
         // Both FormControls sections and the form references go into one table keyed by id. Four
         // elements with two distinct ids leave two entries: for id 3 the reference replaces the
         // edit, for id 4 the static replaces the reference.
         EXPECT_EQ(f->controls.size(), 2u);
         EXPECT_EQ(f->controls.at(3)->GetType(), kResFormRef);
         EXPECT_EQ(f->controls.at(4)->GetType(), kResStatic);
       }},
      {"visible and enable take only true and false; addStyle is hexadecimal",
       "<UIResForm nID=\"5\" type=\"container\"><UIResFormRef nID=\"1\" visible=\"TRUE\" enable=\"false\" "
       "addStyle=\"0x1F\"/><UIResFormRef nID=\"2\" visible=\"0\" addStyle=\"0x0000001F\"/>"
       "<UIResFormRef nID=\"3\" visible=\"false\" enable=\"true\" addStyle=\"80000080\"/></UIResForm>",
       S_OK, {}, [](const UIResManager& r, const std::wstring&) {
         const UIResForm* f = r.FindForm(5);
         // "TRUE" is neither of the two accepted words, so the entry keeps its default and is
         // visible. The "0" of entry 2 is ignored in the same way and does not hide it.
         EXPECT_TRUE(f->controls.at(1)->IsVisible());
         EXPECT_FALSE(f->controls.at(1)->IsEnabled());
         EXPECT_EQ(f->controls.at(1)->addStyle, 0u);  // the "x" is among the last eight characters
         EXPECT_TRUE(f->controls.at(2)->IsVisible());
         // The last eight characters of "0x0000001F" are "0000001F": the prefix falls away and
         // 0x1F is left.
         EXPECT_EQ(f->controls.at(2)->addStyle, 0x1Fu);
         EXPECT_FALSE(f->controls.at(3)->IsVisible());
         EXPECT_TRUE(f->controls.at(3)->IsEnabled());
         // The top bit has to survive. A conversion that stops at the largest signed 32-bit number
         // would give 0x7FFFFFFF here.
         EXPECT_EQ(f->controls.at(3)->addStyle, 0x80000080u);
       }},
      {"skin paths of liner forms",
       "<UIResForm nID=\"5\" type=\"linerX\"><LinerFormInfo>a.bmp</LinerFormInfo></UIResForm>"
       "<UIResForm nID=\"6\" type=\"linerY\"><LinerFormInfo separator=\"2\"/></UIResForm>",
       S_OK, {}, [](const UIResManager& r, const std::wstring& folder) {
         // The image of a liner form gets the folder in front, in contrast to the liner info
         // inside a rect form, which keeps its bare name.
         EXPECT_EQ(r.FindForm(5)->liner.imageFile, folder + L"a.bmp");
         // An empty liner image stays empty, where an empty rect image becomes the folder. Code
         // that asks whether an image was named cannot treat the two alike.
         EXPECT_EQ(r.FindForm(6)->liner.imageFile, L"");
         EXPECT_EQ(r.FindForm(6)->liner.separator, 2);
         EXPECT_TRUE(r.FindForm(6)->liner.tColor.none);
       }},
      {"a second info element overwrites what it sets",
       "<UIResForm nID=\"5\" type=\"rect\"><RectFormInfo centerX=\"3\" centerY=\"4\" tColor=\"#010203\">a.bmp"
       "</RectFormInfo><RectFormInfo centerX=\"7\">b.bmp</RectFormInfo></UIResForm>",
       S_OK, {}, [](const UIResManager& r, const std::wstring& folder) {
         const RectFormInfo& info = r.FindForm(5)->rectInfo;
         // The second element changes just the attributes it carries. It gives centerX and a file
         // name, so centerY and the mask colour are still those of the first.
         EXPECT_EQ(info.centerX, 7);
         EXPECT_EQ(info.centerY, 4);
         // Colours are written red, green, blue but stored as a COLORREF with red in the lowest
         // byte: "#010203" becomes 0x00030201.
         EXPECT_EQ(info.tColor.Value(), 0x00030201u);
         EXPECT_EQ(info.imageFile, folder + L"b.bmp");
       }},
  };
  RunCases(cases);
}

// Buttons and statics both need a type attribute and at least one child. A button also needs a
// ButtonSkin element, which may be empty, while a static gets by with a text or a font. A control
// that cannot be read takes its form with it: after the button without children, form 7 is not
// found.
TEST(SkinSnippets, ButtonsAndStatics) {
  std::vector<Case> cases = {
      {"radio starting a group; group of true is no group",
       Controls("<button nID=\"1\" type=\"radio\" group=\"1\"><ButtonSkin>b.bmp</ButtonSkin></button>"
                "<button nID=\"2\" type=\"check\" group=\"true\"><ButtonSkin>b.bmp</ButtonSkin></button>"),
       S_OK, {}, [](const UIResManager& r, const std::wstring& folder) {
         const UIResButton* radio = Control<UIResButton>(r, 7, 1);
         EXPECT_EQ(radio->kind, UIResButton::kRadio);
         // The group attribute takes "1" as set. The check box below has "true", which leaves the
         // flag off, the same rule as for bold in a font.
         EXPECT_TRUE(radio->startsGroup);
         EXPECT_EQ(radio->skinImage, folder + L"b.bmp");
         // No colours are given in the snippet, so these are the defaults: white text, and grey
         // text when disabled.
         EXPECT_EQ(radio->textColor, 0x00FFFFFFu);
         EXPECT_EQ(radio->disabledTextColor, 0x00888888u);
         EXPECT_EQ(Control<UIResButton>(r, 7, 2)->kind, UIResButton::kCheck);
         EXPECT_FALSE(Control<UIResButton>(r, 7, 2)->startsGroup);
       }},
      {"kinds compare exactly",
       Controls("<button nID=\"1\" type=\"Hover\"><ButtonSkin/></button><button nID=\"2\" type=\"sticky\">"
                "<ButtonSkin/></button><button nID=\"3\" type=\"group\"><ButtonSkin/></button>"),
       S_OK, {}, [](const UIResManager& r, const std::wstring& folder) {
         // An unknown kind is not an error: the button is kept with kKindNone and nothing is
         // logged. A missing type attribute fails the load with E_POINTER instead.
         EXPECT_EQ(Control<UIResButton>(r, 7, 1)->kind, UIResButton::kKindNone);
         EXPECT_EQ(Control<UIResButton>(r, 7, 2)->kind, UIResButton::kSticky);
         EXPECT_EQ(Control<UIResButton>(r, 7, 3)->kind, UIResButton::kGroup);
         EXPECT_EQ(Control<UIResButton>(r, 7, 3)->skinImage, folder);  // empty name: the bare folder
       }},
      {"button without type", Controls("<button nID=\"3\"><ButtonSkin/></button>"), E_POINTER,
       {ControlFailed(3, "0x80004003"), kPointerLine}, nullptr},
      {"button without children", Controls("<button nID=\"3\" type=\"hover\"/>"), E_FAIL,
       {"UIResButton::ReadFromXMLNode - no childs found", ControlFailed(3), kFailLine},
       [](const UIResManager& r, const std::wstring&) { EXPECT_FALSE(r.FindForm(7)); }},
      {"button without skin", Controls("<button nID=\"3\" type=\"hover\"><text>x</text></button>"), E_FAIL,
       {"UIResButton::ReadFromXMLNode - no info tag found", ControlFailed(3), kFailLine}, nullptr},
      {"a comment counts as a child", Controls("<button nID=\"3\" type=\"hover\"><!-- c --></button>"), E_FAIL,
       {"UIResButton::ReadFromXMLNode - no info tag found", ControlFailed(3), kFailLine}, nullptr},
      {"second ButtonSkin wins where it sets values",
       Controls("<button nID=\"1\" type=\"hover\" clrNormal=\"#102030\" clrDisabled=\"transparent\">"
                "<ButtonSkin clrMask=\"#FF00FF\">a.bmp</ButtonSkin><fontRef nID=\"7\"/><fontRef nID=\"8\"/>"
                "<ButtonSkin>b.bmp</ButtonSkin><text>t</text><tooltip>tip</tooltip></button>"),
       S_OK, {}, [](const UIResManager& r, const std::wstring& folder) {
         const UIResButton* b = Control<UIResButton>(r, 7, 1);
         EXPECT_EQ(b->skinImage, folder + L"b.bmp");
         // The second ButtonSkin has no clrMask, so the mask of the first stays in force for the
         // image of the second.
         EXPECT_EQ(b->maskColor, 0x00FF00FFu);
         EXPECT_EQ(b->textColor, 0x00302010u);
         // For a button, "transparent" is stored as 0xFFFFFFFF. It cannot be mistaken for a real
         // colour, because RGB values have a zero top byte.
         EXPECT_EQ(b->disabledTextColor, 0xFFFFFFFFu);
         // The last fontRef decides even when it finds nothing: font 7 was already set, and the
         // unknown font 8 puts null in its place.
         EXPECT_EQ(b->font, nullptr);  // font 8 is not in the table
         EXPECT_EQ(b->text, L"t");
         EXPECT_EQ(b->tooltip, L"tip");
       }},
      {"static backgrounds",
       Controls("<static nID=\"1\" type=\"x\" bkColor=\"transparent\"><text>a</text></static>"
                "<static nID=\"2\" type=\"\" bkColor=\"#000000\" Color1=\"transparent\"><fontRef nID=\"7\"/></static>"),
       S_OK, {}, [](const UIResManager& r, const std::wstring&) {
         const UIResStatic* clear = Control<UIResStatic>(r, 7, 1);
         // The statics carry a flag beside the value. Here it is set for the background by the
         // word "transparent" and for the text because no colour was given at all.
         EXPECT_TRUE(clear->backColor.none);
         EXPECT_TRUE(clear->textColor.none);
         EXPECT_EQ(clear->text, L"a");
         const UIResStatic* black = Control<UIResStatic>(r, 7, 2);
         // Black has the value 0, so the value alone could not tell it from a colour left out; the
         // flag has to be off.
         EXPECT_FALSE(black->backColor.none);
         EXPECT_EQ(black->backColor.color, 0u);
         // Transparency is held differently for this colour: the flag is off and the value itself
         // is 0xFFFFFFFF. Code that looks at the flag alone would take it for a colour.
         EXPECT_FALSE(black->disabledTextColor.none);
         EXPECT_EQ(black->disabledTextColor.color, 0xFFFFFFFFu);
         EXPECT_EQ(black->font, r.GetFont(7));
       }},
      {"static without type", Controls("<static nID=\"2\"><text>a</text></static>"), E_POINTER,
       {ControlFailed(2, "0x80004003"), kPointerLine}, nullptr},
      {"static without children", Controls("<static nID=\"2\" type=\"a\"/>"), E_FAIL,
       {"UIResStatic::ReadFromXMLNode - no childs found", ControlFailed(2), kFailLine}, nullptr},
  };
  RunCases(cases);
}

// The readers differ in how little they accept. A progress bar or slider without children fails, a
// scroll bar without children is fine, and a progress bar with nothing but a position loads with
// its defaults.
TEST(SkinSnippets, RangeControls) {
  std::vector<Case> cases = {
      {"progress with only a position",
       Controls("<progress nID=\"1\"><position x=\"1\" y=\"2\" width=\"3\" height=\"4\"/></progress>"
                "<progress nID=\"2\"><skin/></progress><progress nID=\"3\"><skin>p.bmp</skin><fontRef nID=\"7\"/>"
                "</progress>"),
       S_OK, {}, [](const UIResManager& r, const std::wstring& folder) {
         const UIResProgressBar* p = Control<UIResProgressBar>(r, 7, 1);
         EXPECT_EQ(p->skinImage, L"");
         // The defaults are a white bar on blue with black text. 0x00FF0000 is blue, since blue is
         // the highest of the three bytes.
         EXPECT_EQ(p->barColor, 0x00FFFFFFu);
         EXPECT_EQ(p->backColor, 0x00FF0000u);
         EXPECT_EQ(p->textColor, 0u);
         EXPECT_EQ(p->font, nullptr);
         // The bottom edge is y plus height, 2 + 4 = 6.
         EXPECT_EQ(p->rect.bottom, 6);
         // An empty skin element counts as no image. The folder is put in front of a name that is
         // there, so unlike a button the progress bar never holds the bare folder here.
         EXPECT_EQ(Control<UIResProgressBar>(r, 7, 2)->skinImage, L"");
         EXPECT_EQ(Control<UIResProgressBar>(r, 7, 3)->skinImage, folder + L"p.bmp");
         EXPECT_EQ(Control<UIResProgressBar>(r, 7, 3)->font, r.GetFont(7));
       }},
      {"progress without children", Controls("<progress nID=\"1\"/>"), E_FAIL,
       {"UIResProgressBar::ReadFromXMLNode - no childs found", ControlFailed(1), kFailLine}, nullptr},
      {"slider parts",
       Controls("<slider nID=\"1\"><fill vertpos=\"3\">f.bmp</fill><thumb separator=\"5\" tColor=\"#FF0000\" "
                "vertpos=\"1\" lshift=\"2\">t1.bmp</thumb><thumb rshift=\"4\">t2.bmp</thumb></slider>"),
       S_OK, {}, [](const UIResManager& r, const std::wstring& folder) {
         const UIResSlider* s = Control<UIResSlider>(r, 7, 1);
         EXPECT_EQ(s->fillVertPos, 3);
         // The fill gives no lshift, and a shift left out is 0.
         EXPECT_EQ(s->fillLShift, 0);
         EXPECT_EQ(s->fill.imageFile, folder + L"f.bmp");
         // The separator is set anew by the second thumb and falls back to -1, dropping the 5 of
         // the first. The other attributes change just when they are present: vertpos 1 and lshift
         // 2 stay from the first thumb, and rshift 4 comes from the second.
         EXPECT_EQ(s->thumb.separator, -1);  // the second thumb has none
         EXPECT_EQ(s->thumb.imageFile, folder + L"t2.bmp");
         EXPECT_EQ(s->thumb.tColor.Value(), 0x000000FFu);  // kept from the first
         EXPECT_EQ(s->thumbVertPos, 1);
         EXPECT_EQ(s->thumbLShift, 2);
         EXPECT_EQ(s->thumbRShift, 4);
         // The snippet has no channel element, and the channel image stays empty instead of
         // turning into the folder.
         EXPECT_EQ(s->channel.imageFile, L"");
       }},
      {"slider without children", Controls("<slider nID=\"1\"/>"), E_FAIL,
       {"UIResSlider::ReadFromXMLNode - no childs found", ControlFailed(1), kFailLine}, nullptr},
      {"scroll bar without children; channelpos with y only",
       Controls("<scrollbar nID=\"1\"/><scrollbar nID=\"2\"><scrollbarinfo><channelpos y=\"6\"/></scrollbarinfo>"
                "</scrollbar><scrollbar nID=\"3\"><scrollbarinfo/></scrollbar>"),
       S_OK, {}, [](const UIResManager& r, const std::wstring& folder) {
         const UIResScrollbar* s = Control<UIResScrollbar>(r, 7, 1);
         // With no scrollbarinfo the three piece images hold the bare folder, while the channel
         // image is empty. A test for an empty string therefore does not tell whether the pieces
         // were named.
         EXPECT_EQ(s->pieces.leftImage, folder);
         EXPECT_EQ(s->pieces.rightImage, folder);
         EXPECT_EQ(s->pieces.thumbImage, folder);
         EXPECT_EQ(s->channel.imageFile, L"");
         // Either coordinate of channelpos may be left out and is then 0. A position element is
         // stricter: without its y the load fails with E_POINTER.
         EXPECT_EQ(Control<UIResScrollbar>(r, 7, 2)->pieces.channelX, 0);
         EXPECT_EQ(Control<UIResScrollbar>(r, 7, 2)->pieces.channelY, 6);
         EXPECT_EQ(Control<UIResScrollbar>(r, 7, 3)->pieces.channelY, 0);
       }},
  };
  RunCases(cases);
}

// These controls need at least one child, and the edit case shows that an attribute does not count
// as one. A position or a tooltip is enough, after which whatever the snippet leaves out takes the
// defaults checked below.
TEST(SkinSnippets, TextControls) {
  std::vector<Case> cases = {
      {"edit defaults", Controls("<edit nID=\"1\"><position x=\"0\" y=\"0\"/></edit>"), S_OK, {},
       [](const UIResManager& r, const std::wstring&) {
         const UIResEdit* e = Control<UIResEdit>(r, 7, 1);
         // The box colour defaults to 0xFFFFFFFF, the value that "transparent" has elsewhere,
         // while the background of the text is plain white, 0x00FFFFFF. The two differ in the top
         // byte alone.
         EXPECT_EQ(e->boxColor, 0xFFFFFFFFu);
         EXPECT_EQ(e->textColor, 0u);
         EXPECT_EQ(e->textBackColor, 0x00FFFFFFu);
         EXPECT_EQ(e->disabledTextColor, 0x007D7D7Du);
         EXPECT_EQ(e->disabledTextBackColor, 0x00C8C8C8u);
         EXPECT_EQ(e->font, nullptr);
       }},
      {"edit without children", Controls("<edit nID=\"1\" clrText=\"#FFFFFF\"/>"), E_FAIL,
       {"UIResEdit::ReadFromXMLNode - no childs found", ControlFailed(1), kFailLine}, nullptr},
      {"combo box without skin gets the bare folder",
       Controls("<combobox nID=\"1\" clrSelText=\"#010101\"><tooltip>t</tooltip></combobox>"), S_OK, {},
       [](const UIResManager& r, const std::wstring& folder) {
         const UIResCombobox* c = Control<UIResCombobox>(r, 7, 1);
         // The tooltip is the child that lets this combo box load. No skin was named, so the image
         // is the folder itself and not an empty string.
         EXPECT_EQ(c->skinImage, folder);
         // The one colour given in the snippet; those that follow are defaults. The selection
         // background of 0x00FF0000 is blue.
         EXPECT_EQ(c->selTextColor, 0x00010101u);
         EXPECT_EQ(c->boxColor, 0x00FFFFFFu);
         EXPECT_EQ(c->boxHoverColor, 0x008C8C8Cu);
         EXPECT_EQ(c->selTextBackColor, 0x00FF0000u);
         EXPECT_EQ(c->tooltip, L"t");
       }},
      {"combo box without children", Controls("<combobox nID=\"1\"/>"), E_FAIL,
       {"UIResCombobox::ReadFromXMLNode - no childs found", ControlFailed(1), kFailLine}, nullptr},
      {"list view views",
       Controls("<listview nID=\"1\"><position x=\"0\" y=\"0\"/></listview>"
                "<listview nID=\"2\" type=\"icon\"><position x=\"0\" y=\"0\"/></listview>"
                "<listview nID=\"3\" type=\"smallicon\"><position x=\"0\" y=\"0\"/></listview>"),
       S_OK, {}, [](const UIResManager& r, const std::wstring&) {
         // Without a type the view is a list. An unknown type is an error that fails the load,
         // stricter than a button, which is kept with no kind.
         EXPECT_EQ(Control<UIResListView>(r, 7, 1)->GetViewType(), UIResListView::kList);
         EXPECT_EQ(Control<UIResListView>(r, 7, 2)->GetViewType(), UIResListView::kIcon);
         EXPECT_EQ(Control<UIResListView>(r, 7, 3)->GetViewType(), UIResListView::kSmallIcon);
         EXPECT_EQ(Control<UIResListView>(r, 7, 1)->boxColor, 0xFFFFFFFFu);
       }},
      {"list view of an unknown view names form and control",
       Controls("<listview nID=\"4\" type=\"Report\"><position x=\"0\" y=\"0\"/></listview>"), E_FAIL,
       {"UIResListView::ReadFromXMLNode - unknown view type 'Report' of control 4", ControlFailed(4), kFailLine},
       nullptr},
      {"list view: the second font replaces the first",
       Controls("<listview nID=\"1\"><font size=\"9\"/><font size=\"15\"/></listview>"
                "<listview nID=\"2\"><font size=\"9\"/><font facename=\"x\"/></listview>"),
       S_OK, {}, [](const UIResManager& r, const std::wstring&) {
         // Stops here if there is no font, so that the height below is read from a real one.
         ASSERT_TRUE(Control<UIResListView>(r, 7, 1)->font);
         EXPECT_EQ(FontHeight(Control<UIResListView>(r, 7, 1)->font.Get()), 15);
         // The second font element has no size and makes no font, but it still replaces the first,
         // which leaves the list view with none. In the fonts section a later element without a
         // size did not have this effect.
         EXPECT_FALSE(Control<UIResListView>(r, 7, 2)->font);
       }},
      {"list view without children", Controls("<listview nID=\"1\" type=\"list\"/>"), E_FAIL,
       {"UIResListView::ReadFromXMLNode - no childs found", ControlFailed(1), kFailLine}, nullptr},
      {"property list colours",
       Controls("<propertylist nID=\"1\"><colors><seltxt bkColor=\"#00FF00\"/></colors></propertylist>"
                "<propertylist nID=\"2\"><colors><txt bkColor=\"#0000FF\"/></colors><colors/>"
                "<colors><bk Color=\"#111111\"/><hlt Color=\"#222222\"/><border Color=\"#333333\"/></colors>"
                "</propertylist>"),
       S_OK, {}, [](const UIResManager& r, const std::wstring&) {
         // The snippet sets the background of the selected text and nothing else. The text colour
         // of the same element stays unset, so the two halves of a pair have to be tested
         // separately.
         const ColorsInfo& one = Control<UIResPropertyList>(r, 7, 1)->colors;
         EXPECT_EQ(one.selTextBack.Value(), 0x0000FF00u);
         EXPECT_TRUE(one.selText.none);
         EXPECT_TRUE(one.text.none);
         EXPECT_TRUE(one.border.none);
         // Three colors elements add up in one record: the first sets a text background, the empty
         // second clears nothing, and the third adds the background, highlight and border.
         const ColorsInfo& two = Control<UIResPropertyList>(r, 7, 2)->colors;
         // "#0000FF" is blue and is stored as 0x00FF0000.
         EXPECT_EQ(two.textBack.Value(), 0x00FF0000u);
         EXPECT_TRUE(two.text.none);
         EXPECT_EQ(two.background.Value(), 0x00111111u);
         EXPECT_EQ(two.highlight.Value(), 0x00222222u);
         EXPECT_EQ(two.border.Value(), 0x00333333u);
         // None of the three elements names this colour, so it stays unset and does not borrow
         // another one.
         EXPECT_TRUE(two.readOnlyText.none);
       }},
      {"property list without children", Controls("<propertylist nID=\"1\"/>"), E_FAIL,
       {"UIResPropertyList::ReadFromXMLNode - no childs found", ControlFailed(1), kFailLine}, nullptr},
  };
  RunCases(cases);
}

// Covers the containers and the controls a form makes itself. A panel is not satisfied by a
// position: it needs its BrushSkinInfo, or the load fails. Element names are compared with case,
// so in the last case both "slidr" and "Button" are passed over without a log line and the form
// loads with no controls.
TEST(SkinSnippets, FramesAndFormControls) {
  std::vector<Case> cases = {
      {"panel with only a position", Controls("<panel nID=\"1\"><position x=\"0\" y=\"0\"/></panel>"), E_FAIL,
       {"UIResPanel::ReadFromXMLNode - no brush info tag found", ControlFailed(1), kFailLine}, nullptr},
      {"panel without children", Controls("<panel nID=\"1\"/>"), E_FAIL,
       {"UIResPanel::ReadFromXMLNode - no childs found", ControlFailed(1), kFailLine}, nullptr},
      {"panel skin path", Controls("<panel nID=\"1\"><BrushSkinInfo tColor=\"#FF00FF\">p.bmp</BrushSkinInfo></panel>"),
       S_OK, {}, [](const UIResManager& r, const std::wstring& folder) {
         // The brush image gets the folder in front. The background colour is not given and must
         // come out as unset, not as black.
         EXPECT_EQ(Control<UIResPanel>(r, 7, 1)->brush.imageFile, folder + L"p.bmp");
         EXPECT_EQ(Control<UIResPanel>(r, 7, 1)->brush.tColor.Value(), 0x00FF00FFu);
         EXPECT_TRUE(Control<UIResPanel>(r, 7, 1)->brush.bkColor.none);
       }},
      {"group box looks",
       Controls("<groupbox nID=\"1\" type=\"Normal\"><text>a</text></groupbox>"
                "<groupbox nID=\"2\"><text>b</text></groupbox><groupbox nID=\"3\" type=\"normal\" "
                "clrTextBack=\"#FFFFFF\"><fontRef nID=\"7\"/></groupbox>"),
       S_OK, {}, [](const UIResManager& r, const std::wstring&) {
         // "Normal" with a capital is not recognised and gives the bevelled look, the same as a
         // missing type, with no error and no log line. Box 3 spells it in lower case and gets the
         // plain look.
         EXPECT_EQ(Control<UIResGroupbox>(r, 7, 1)->look, UIResGroupbox::kBevelled);
         EXPECT_EQ(Control<UIResGroupbox>(r, 7, 1)->font, nullptr);
         // No text background was given, so it is 0xFFFFFFFF. Box 3 asks for white and gets
         // 0x00FFFFFF; comparing the low three bytes alone would confuse the two.
         EXPECT_EQ(Control<UIResGroupbox>(r, 7, 1)->textBackColor, 0xFFFFFFFFu);
         EXPECT_EQ(Control<UIResGroupbox>(r, 7, 1)->boxColor, 0x00FFFFFFu);
         EXPECT_EQ(Control<UIResGroupbox>(r, 7, 2)->look, UIResGroupbox::kBevelled);
         EXPECT_EQ(Control<UIResGroupbox>(r, 7, 3)->look, UIResGroupbox::kNormal);
         EXPECT_EQ(Control<UIResGroupbox>(r, 7, 3)->font, r.GetFont(7));
         EXPECT_EQ(Control<UIResGroupbox>(r, 7, 3)->textBackColor, 0x00FFFFFFu);
       }},
      {"group box without children", Controls("<groupbox nID=\"1\"/>"), E_FAIL,
       {"UIResGroupbox::ReadFromXMLNode - no childs found", ControlFailed(1), kFailLine}, nullptr},
      {"colour picker without children is kept, its colour not read",
       Controls("<colorpicker nID=\"1\" clrBox=\"#123456\"/>"), S_OK,
       {"UIResColorPicker::ReadFromXMLNode - no childs found"}, [](const UIResManager& r, const std::wstring&) {
         const UIResColorPicker* p = Control<UIResColorPicker>(r, 7, 1);
         // A missing child is logged but does not fail the load, unlike for the other controls
         // that log it. The ASSERT guards the reads through the pointer below.
         ASSERT_TRUE(p);
         // If the attribute had been read, "#123456" would be 0x00563412. The reader leaves before
         // that, and the position stays zero as well.
         EXPECT_EQ(p->boxColor, 0xFFFFFFFFu);
         EXPECT_EQ(p->rect.right, 0);
       }},
      {"manual control: fontRef after font wins; no children is fine",
       Controls("<manualctrl nID=\"1\"><font size=\"20\"/><fontRef nID=\"7\"/></manualctrl><manualctrl nID=\"2\"/>"
                "<manualctrl nID=\"3\"><fontRef nID=\"7\"/><font size=\"20\"/></manualctrl>"),
       S_OK, {}, [](const UIResManager& r, const std::wstring&) {
         // Font elements take effect in document order and the last one stays. Control 3 has the
         // same two in reverse and ends with the font of height 20.
         EXPECT_EQ(Control<UIResManualCtrl>(r, 7, 1)->font, r.GetFont(7));
         EXPECT_EQ(Control<UIResManualCtrl>(r, 7, 2)->font, nullptr);
         // Control 2 has no children at all and still loads, with no font and its colours unset.
         EXPECT_TRUE(Control<UIResManualCtrl>(r, 7, 2)->colors.background.none);
         EXPECT_EQ(FontHeight(Control<UIResManualCtrl>(r, 7, 3)->font), 20);
       }},
      {"unknown control elements are skipped",
       Controls("<slidr nID=\"1\"/><Button nID=\"2\" type=\"hover\"/>"), S_OK, {},
       [](const UIResManager& r, const std::wstring&) { EXPECT_TRUE(r.FindForm(7)->controls.empty()); }},
  };
  RunCases(cases);
}

// Strings that the program formats are checked for their conversions when they are loaded, since a
// conversion that does not match its argument would read the wrong kind of value. The ids matter
// here: each has its own number and kinds of arguments, and a string whose id is never formatted
// may hold any text.
TEST(SkinSnippets, FormatStringsAreCheckedAgainstTheirArguments) {
  // A printf pattern for the expected log line: the id, the text as the skin gave it, and the
  // number of arguments.
  const char* kReplaced =
      "UIResManager::ReadStrings - string %d ('%s') does not fit the %d argument(s) it is formatted with, the "
      "built-in text is used";
  // Builds one expected line. The skin's text goes in as an argument, so its percent signs are
  // copied and not taken as conversions. Lines longer than the buffer would be cut and would then
  // no longer match.
  auto replaced = [&](int id, const char* text, int args) {
    char line[400];
    snprintf(line, sizeof(line), kReplaced, id, text, args);
    return std::string(line);
  };
  std::vector<Case> cases = {
      {"fitting formats stay",
       "<UIResStrings><str nID=\"46\">Failed: 0x%08X</str><str nID=\"69\">%.1f of %5.2lf GB</str>"
       "<str nID=\"50\">100%% of %s</str><str nID=\"52\">%ls</str><str nID=\"51\">Menus</str>"
       "<str nID=\"55\">Erase?</str><str nID=\"30\">%s %n %S</str></UIResStrings>",
       S_OK, {}, [](const UIResManager& r, const std::wstring&) {
         // String 46 takes one integer, which %08X fits. Strings 50, 51 and 52 have no check of
         // their own and are covered by the empty log: a doubled percent sign takes no argument,
         // and %ls names a wide string.
         EXPECT_EQ(r.GetString(46), L"Failed: 0x%08X");
         // String 69 takes two floating-point numbers. The l in %5.2lf changes nothing for them,
         // so both conversions fit.
         EXPECT_EQ(r.GetString(69), L"%.1f of %5.2lf GB");
         EXPECT_EQ(r.GetString(55), L"Erase?");  // fewer conversions than arguments is safe
         EXPECT_EQ(r.GetString(30), L"%s %n %S");  // never used as a format
       }},
      {"misfits are replaced by the built-in text",
       "<UIResStrings><str nID=\"46\">Failed: %s</str><str nID=\"69\">%d GB</str><str nID=\"55\">%s %s</str>"
       "<str nID=\"52\">%S</str><str nID=\"68\">%s%n</str><str nID=\"51\">%s</str><str nID=\"43\">%*s</str>"
       "</UIResStrings>",
       S_OK,
       {replaced(43, "%*s", 1), replaced(46, "Failed: %s", 1), replaced(51, "%s", 0), replaced(52, "%S", 1),
        replaced(55, "%s %s", 1), replaced(68, "%s%n", 1), replaced(69, "%d GB", 2)},
       [](const UIResManager& r, const std::wstring&) {
         // The skin's %s would have read an integer as a pointer. The others fail for reasons of
         // their own: the star in 43 takes one more argument, 51 has no argument to give, %S in 52
         // means a narrow string, 55 asks for two strings where there is one, 68 contains %n,
         // which writes to memory, and 69 formats a floating-point number as an integer. The
         // expected lines are listed by id, not in the order of the snippet.
         EXPECT_EQ(r.GetString(46), L"The build failed, error code 0x%08X.");
         EXPECT_EQ(r.GetString(55), L"The disc in drive %s is not blank. Erase it?");
         // The built-in text has two conversions, in agreement with the argument count of 2 in the
         // log line for this id.
         EXPECT_EQ(r.GetString(69), L"There are %.2f GB free, but the output needs %.2f GB. Go on?");
       }},
  };
  RunCases(cases);
}
