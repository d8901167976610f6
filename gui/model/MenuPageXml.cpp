/*
 * Translates a page's buttons and background to and from the XML elements of the project file.
 * Writing and reading mirror each other: each Save method has a Load method that recognises the
 * same element names and passes over unknown ones. Values go through the range checks of the read
 * helpers, and what does not fit is refused. Thumbnails are not stored; after a button's fields
 * are read, its picture is fetched again from the video.
 */
#include "MenuPageXml.h"

#include <algorithm>
#include <iterator>

#include "AVSeek.h"
#include "DibBitmap.h"
#include "MenuBackground.h"
#include "MenuButton.h"
#include "MenuButtonList.h"
#include "MenuTextItem.h"
#include "ProjectProperties.h"
#include "ProjectXml.h"
#include "VideoAsset.h"

using namespace projxml;

namespace {

// The LOGFONTW fields in the order the file holds them.
struct FontField {
  const wchar_t* name;
  // Each table row sets one of these two member pointers and leaves the other null: wide for the
  // LONG fields, narrow for the BYTE fields.
  LONG LOGFONTW::*wide;
  BYTE LOGFONTW::*narrow;
  // The limits checked when the value is read; writing does not use them.
  const IntRange* range;
};
// Saving and loading both walk this table, so a field added here is handled in both directions.
// Renaming an entry would make the field unreadable in existing files.
const FontField kFontFields[] = {
    {L"Height", &LOGFONTW::lfHeight, nullptr, &kAnyInt32},
    {L"Width", &LOGFONTW::lfWidth, nullptr, &kAnyInt32},
    {L"Esc", &LOGFONTW::lfEscapement, nullptr, &kAnyInt32},
    {L"Orient", &LOGFONTW::lfOrientation, nullptr, &kAnyInt32},
    {L"Weight", &LOGFONTW::lfWeight, nullptr, &kFontWeight},
    {L"Italic", nullptr, &LOGFONTW::lfItalic, &kFontByte},
    {L"Under", nullptr, &LOGFONTW::lfUnderline, &kFontByte},
    {L"Strike", nullptr, &LOGFONTW::lfStrikeOut, &kFontByte},
    {L"CharSet", nullptr, &LOGFONTW::lfCharSet, &kFontByte},
    {L"OutPrec", nullptr, &LOGFONTW::lfOutPrecision, &kFontByte},
    {L"ClipPrec", nullptr, &LOGFONTW::lfClipPrecision, &kFontByte},
    {L"Quality", nullptr, &LOGFONTW::lfQuality, &kFontByte},
    {L"PitchAndFamily", nullptr, &LOGFONTW::lfPitchAndFamily, &kFontByte},
};

// One place of the array is kept for the terminator: LF_FACESIZE is 32, so a name has at most 31
// characters.
constexpr size_t kFaceNameChars = LF_FACESIZE - 1;

}  // namespace

// ---- writing ----

void CMenuPageXml::SaveButtonLayout(const CMenuButtonList& buttons, IXMLDOMDocument* doc, IXMLDOMElement* element) {
  // The page's colours come before the buttons on purpose: while reading, AddButton gives each
  // button the colours the page has at that moment.
  AppendText(doc, element, L"BtnActColor", ColorText(buttons.activationColor));
  AppendText(doc, element, L"BtnSelColor", ColorText(buttons.selectionColor));
  // This flag is written as 1 or 0, the button flags below as true or false. ReadFlag01 and
  // ReadTrueFalse expect exactly this split.
  AppendText(doc, element, L"InheritColors", buttons.inheritColors ? L"1" : L"0");
  // Buttons are written in list order, which reading restores by appending. The number is stored
  // separately in bpos, since after arranging it need not match the list position.
  for (const auto& button : buttons.Buttons()) {
    com::Ptr<IXMLDOMElement> node = AppendElement(doc, element, L"button");
    SetAttribute(node.Get(), L"bid", IntText(button->Id()));
    SetAttribute(node.Get(), L"bpos", IntText(button->Number()));
    SaveButton(*button, doc, node.Get());
  }
}

void CMenuPageXml::SaveButton(const CMenuButton& button, IXMLDOMDocument* doc, IXMLDOMElement* element) {
  AppendText(doc, element, L"NavUp", IntText(button.up));
  AppendText(doc, element, L"NavDown", IntText(button.down));
  AppendText(doc, element, L"NavLeft", IntText(button.left));
  AppendText(doc, element, L"NavRight", IntText(button.right));
  std::wstring play = HmsText(button.playPos);
  // Left out when there is no text for the position; the loader then leaves playPos as the new
  // button has it.
  if (!play.empty()) AppendText(doc, element, L"PlayPos", play);
  AppendText(doc, element, L"ShowThumb", button.showThumb ? L"true" : L"false");
  // Always written; empty for a position that is not set, which reads back as not set.
  AppendText(doc, element, L"ThumbPos", HmsMsText(button.thumbPos));
  AppendText(doc, element, L"ShowCaption", button.showCaption ? L"true" : L"false");
  AppendText(doc, element, L"UseTSAsCaption", button.useTimeAsCaption ? L"true" : L"false");
  AppendText(doc, element, L"FontHeightPerc", DecimalText(button.FontHeightRatio()));
  SaveCaption(button.caption, doc, AppendElement(doc, element, L"CaptionInfo").Get());
  AppendText(doc, element, L"RefAssetId", IntText(button.refAsset));
  // -1 means no menu page and is expressed by leaving the element out.
  if (button.refMenu != -1) AppendText(doc, element, L"RefMenuId", IntText(button.refMenu));
  AppendText(doc, element, L"X0", DecimalText(button.x0));
  AppendText(doc, element, L"Y0", DecimalText(button.y0));
  AppendText(doc, element, L"X1", DecimalText(button.x1));
  AppendText(doc, element, L"Y1", DecimalText(button.y1));
  // The selection is stored only through this value: the loader selects a button whose state is 2.
  AppendText(doc, element, L"BtnState", IntText(button.state));
}

void CMenuPageXml::SaveCaption(const CMenuTextItem& caption, IXMLDOMDocument* doc, IXMLDOMElement* element) {
  AppendText(doc, element, L"text", caption.text);
  AppendText(doc, element, L"TextColor", ColorText(caption.textColor));
  AppendText(doc, element, L"BkColor", ColorText(caption.bkColor));
  LOGFONTW font;
  caption.GetLogFont(font);
  SaveFont(font, doc, AppendElement(doc, element, L"FontDescr").Get());
}

void CMenuPageXml::SaveFont(const LOGFONTW& font, IXMLDOMDocument* doc, IXMLDOMElement* element) {
  for (const FontField& f : kFontFields) {
    // Both kinds of field are widened to int64, so one call writes either of them.
    int64_t value = f.wide ? int64_t(font.*f.wide) : int64_t(font.*f.narrow);
    AppendText(doc, element, f.name, IntText(value));
  }
  // The length is bounded by the array, so a face name that fills it without a terminator is not
  // read past its end.
  size_t length = 0;
  while (length < size_t(LF_FACESIZE) && font.lfFaceName[length]) ++length;
  AppendText(doc, element, L"FaceName", std::wstring(font.lfFaceName, length));
}

void CMenuPageXml::SaveBackground(const CMenuBackground& background, IXMLDOMDocument* doc, IXMLDOMElement* element) {
  AppendText(doc, element, L"BkAssetId", IntText(background.assetId));
  AppendText(doc, element, L"BkFillClr", ColorText(background.fillColor));
  AppendText(doc, element, L"BkType", IntText(background.type));
  AppendText(doc, element, L"InheritBk", background.inherit ? L"1" : L"0");
}

// ---- reading ----

void CMenuPageXml::LoadButtonLayout(CMenuButtonList& buttons, IXMLDOMNode* element) {
  // The buttons are replaced, while colours and the inherit flag keep their present values if
  // their elements are missing.
  buttons.DeleteAll();
  buttons.selected = -1;
  for (const dom::Node& child : ChildElements(dom::Node(com::Ptr<IXMLDOMNode>(element, true)))) {
    std::wstring name = child.Name();
    if (name == L"BtnActColor") {
      buttons.activationColor = ReadColor(child.Text());
    } else if (name == L"BtnSelColor") {
      buttons.selectionColor = ReadColor(child.Text());
    } else if (name == L"InheritColors") {
      buttons.inheritColors = ReadFlag01(child.Text());
    } else if (name == L"button") {
      int32_t id = ReadInteger(child.RequiredAttribute(L"bid"), kButtonId);
      int32_t number = ReadInteger(child.RequiredAttribute(L"bpos"), kButtonNumber);
      // The asset stays -1 until RefAssetId is read. AddButton also moves the id counter past this
      // id, so new buttons cannot repeat it.
      CMenuButton* button = buttons.AddButton(-1, id, number);
      // Refuse must leave the function by raising an error, because the next line uses the
      // pointer.
      if (!button) Refuse(L"button " + IntText(id) + L" with number " + IntText(number) + L" does not fit its page");
      LoadButton(*button, child);
      // If several buttons have state 2, the last one read is selected.
      if (button->state == 2) buttons.selected = id;
    }
  }
}

void CMenuPageXml::LoadButton(CMenuButton& button, const dom::Node& element) {
  // Elements may come in any order, so all fields are read before the thumbnail is renewed, which
  // needs both the asset and the thumbnail position.
  ReadButtonFields(button, element);
  RenewThumbnail(button);
}

void CMenuPageXml::ReadButtonFields(CMenuButton& button, const dom::Node& element) {
  // A missing element leaves its field at the value the button was created with.
  for (const dom::Node& child : ChildElements(element)) {
    std::wstring name = child.Name();
    // Only the range of a link is checked here, as the button it names may come later in the file.
    if (name == L"NavUp") button.up = ReadInteger(child.Text(), kButtonNumber);
    else if (name == L"NavDown") button.down = ReadInteger(child.Text(), kButtonNumber);
    else if (name == L"NavLeft") button.left = ReadInteger(child.Text(), kButtonNumber);
    else if (name == L"NavRight") button.right = ReadInteger(child.Text(), kButtonNumber);
    else if (name == L"PlayPos") ReadTime(child.Text(), button.playPos);
    else if (name == L"ThumbPos") ReadTime(child.Text(), button.thumbPos);
    else if (name == L"ShowThumb") button.showThumb = ReadTrueFalse(child.Text());
    else if (name == L"ShowCaption") button.showCaption = ReadTrueFalse(child.Text());
    else if (name == L"UseTSAsCaption") button.useTimeAsCaption = ReadTrueFalse(child.Text());
    else if (name == L"FontHeightPerc") button.SetFontHeightRatio(ReadDecimal(child.Text(), kFraction));
    else if (name == L"CaptionInfo") LoadCaption(button.caption, child);
    else if (name == L"RefAssetId") button.refAsset = ReadInteger(child.Text(), kAssetRef);
    else if (name == L"RefMenuId") button.refMenu = ReadInteger(child.Text(), kPageRef);
    else if (name == L"X0") button.x0 = ReadDecimal(child.Text(), kFraction);
    else if (name == L"Y0") button.y0 = ReadDecimal(child.Text(), kFraction);
    else if (name == L"X1") button.x1 = ReadDecimal(child.Text(), kFraction);
    else if (name == L"Y1") button.y1 = ReadDecimal(child.Text(), kFraction);
    else if (name == L"BtnState") button.state = ReadInteger(child.Text(), kButtonState);
  }
  // A turned-round rectangle would give the disc a highlight of negative size.
  if (button.x0 > button.x1 || button.y0 > button.y1)
    Refuse(L"button " + IntText(button.Id()) + L" has a rectangle whose corners are swapped");
}

void CMenuPageXml::LoadCaption(CMenuTextItem& caption, const dom::Node& element) {
  for (const dom::Node& child : ChildElements(element)) {
    std::wstring name = child.Name();
    if (name == L"text") {
      caption.text = child.Text();
    } else if (name == L"TextColor") {
      caption.textColor = ReadColor(child.Text());
    } else if (name == L"BkColor") {
      caption.bkColor = ReadColor(child.Text());
    } else if (name == L"FontDescr") {
      LOGFONTW font;
      LoadFont(font, child);
      // The font is set as a whole, so fields missing from the file are zero instead of keeping
      // values from the caption's earlier font.
      caption.SetLogFont(font);
    }
  }
}

void CMenuPageXml::LoadFont(LOGFONTW& font, const dom::Node& element) {
  font = LOGFONTW();
  for (const dom::Node& child : ChildElements(element)) {
    std::wstring name = child.Name();
    if (name == L"FaceName") {
      std::wstring face = child.Text();
      // A name of 40 characters is cut to 31. Together with the zero fill below, this leaves the
      // last place of the array as the terminator.
      if (face.size() > kFaceNameChars) face.resize(kFaceNameChars);
      std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), L'\0');
      std::copy(face.begin(), face.end(), font.lfFaceName);
      continue;
    }
    for (const FontField& f : kFontFields) {
      if (name != f.name) continue;
      // The range is checked on the full integer, before the value is narrowed to a BYTE.
      int32_t value = ReadInteger(child.Text(), *f.range);
      if (f.wide)
        font.*f.wide = value;
      else
        font.*f.narrow = BYTE(value);
    }
  }
}

void CMenuPageXml::LoadBackground(CMenuBackground& background, IXMLDOMNode* element) {
  // Nothing is cleared first: a missing element keeps what the page already has, such as the
  // default style that CreatePage applied.
  for (const dom::Node& child : ChildElements(dom::Node(com::Ptr<IXMLDOMNode>(element, true)))) {
    std::wstring name = child.Name();
    if (name == L"BkAssetId") background.assetId = ReadInteger(child.Text(), kAssetRef);
    else if (name == L"BkFillClr") background.fillColor = ReadColor(child.Text());
    else if (name == L"BkType") background.type = ReadInteger(child.Text(), kBackgroundType);
    else if (name == L"InheritBk") background.inherit = ReadFlag01(child.Text());
  }
}

// Tries three sources in turn: without a video the button gets no thumbnail; with a set position
// it gets the frame there; if there is no position or the frame cannot be had, it gets a copy of
// the video's own picture.
void CMenuPageXml::RenewThumbnail(CMenuButton& button) {
  CProjectProperties* project = CProjectProperties::Current();
  CVideoAsset* video = project ? project->GetVideoAsset(button.refAsset) : nullptr;
  if (!video) {
    button.SetThumbnail(nullptr);
    return;
  }
  if (button.thumbPos.HasTime()) {
    CAVSeek* seek = project->Media().GetAVSeek(video->GetPath().c_str());
    // A missing seeker, a failed seek or a missing picture all fall through to the copy below and
    // leave thumbPos as it was read.
    if (seek && seek->Seek(button.thumbPos, CAVSeek::kSeekAccurate)) {
      std::unique_ptr<CDibBitmap> picture = seek->GetFrameDib();
      if (picture) {
        AspectPair aspect = video->GetDisplayAspect();
        picture->SetDisplayAspect(aspect.width, aspect.height);
        // Stores the position the seek actually reached, so the next save names the frame that is
        // shown.
        button.thumbPos = seek->GetCurrentPosition();
        button.SetThumbnail(std::move(picture));
        return;
      }
    }
  }
  // The button takes ownership of its thumbnail, so it gets a clone and the asset keeps its
  // picture.
  std::unique_ptr<CDibBitmap> own = video->GetPicture() ? video->GetPicture()->Clone() : nullptr;
  if (own) own->SetDisplayAspect(video->GetPicture()->AspectX(), video->GetPicture()->AspectY());
  button.SetThumbnail(std::move(own));
}
