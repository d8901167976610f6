// The value forms of the project file and the few DOM calls its writers and readers
// share. A project file is outside input: every number is read with the range its field
// allows, and a number outside it (or one that does not fit 32 bits) refuses the file
// with a reason, through ProjectXmlRefusal. Texts without digits still read as 0, and
// unknown words fall back as the format says; only values that could do harm are refused.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "ComUtil.h"
#include "DVDXml.h"
#include "MediaPosition.h"
#include "MsXmlGuids.h"
#include "XmlDom.h"

namespace projxml {

// The code a refused project file is reported with.
constexpr HRESULT kRefused = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);

// A range of an integer field, with the field's name for the reason.
struct IntRange {
  const wchar_t* what;
  int64_t min;
  int64_t max;
};
struct DecimalRange {
  const wchar_t* what;
  float min;
  float max;
};

// Ids that objects are stored under: the counters they raise must stay in 32 bits.
constexpr int64_t kMaxId = INT32_MAX - 1;
constexpr IntRange kAssetId = {L"asset id", 1, kMaxId};
constexpr IntRange kPageId = {L"menu page id", 1, kMaxId};
constexpr IntRange kButtonId = {L"button id", 1, kMaxId};
// A reference to an id, -1 for none.
constexpr IntRange kAssetRef = {L"asset reference", -1, INT32_MAX};
constexpr IntRange kPageRef = {L"menu page reference", -1, INT32_MAX};
constexpr IntRange kTemplateRef = {L"template id", -1, INT32_MAX};
constexpr IntRange kAssetOrderId = {L"asset order id", INT32_MIN, INT32_MAX};
constexpr IntRange kAnyInt32 = {L"number", INT32_MIN, INT32_MAX};
// A page holds at most 36 buttons, numbered from 0.
constexpr IntRange kButtonNumber = {L"button number", 0, 35};
constexpr IntRange kButtonState = {L"button state", 0, 2};
constexpr IntRange kBackgroundType = {L"background type", 0, 1};
constexpr IntRange kFontByte = {L"font byte field", 0, 255};
constexpr IntRange kFontWeight = {L"font weight", 0, 1000};
// Button rectangles and caption heights are fractions of the page.
constexpr DecimalRange kFraction = {L"fraction of the page", 0.0f, 1.0f};

// Thrown when a value is outside its range; the text says which and why.
[[noreturn]] void Refuse(const std::wstring& reason);

// ---- writing ----
std::wstring IntText(int64_t value);
// "%08X" of the COLORREF.
std::wstring ColorText(COLORREF color);
// At most 10 significant digits, as the runtime's _gcvt prints a single-precision value.
std::wstring DecimalText(float value);
// "%02d:%02d:%02d" and "%02d:%02d:%02d.%03d"; empty for an unset or negative position and
// for one of 100 hours or more, which the two-digit hours could not carry.
std::wstring HmsText(const MediaPosition& position);
std::wstring HmsMsText(const MediaPosition& position);

// A child element appended to parent before its text is set (no text for an empty one).
com::Ptr<IXMLDOMElement> AppendElement(IXMLDOMDocument* doc, IXMLDOMNode* parent, const wchar_t* name);
com::Ptr<IXMLDOMElement> AppendText(IXMLDOMDocument* doc, IXMLDOMNode* parent, const wchar_t* name,
                                    const std::wstring& text);
using dom::SetAttribute;  // one attribute writer for both XML files of the model

// ---- reading ----
// Optional blanks, a sign and the digits that follow (none: 0), then the range.
int32_t ReadInteger(const std::wstring& text, const IntRange& range);
// _wtof, stored as single precision; not a finite number inside the range refuses.
float ReadDecimal(const std::wstring& text, const DecimalRange& range);
COLORREF ReadColor(const std::wstring& text);
// "1" only / "true" only.
bool ReadFlag01(const std::wstring& text);
bool ReadTrueFalse(const std::wstring& text);
// h:m:s or h:m:s.ms, hours characters 1-2, minutes 4-5, seconds 7-8, milliseconds 10-12;
// false (position untouched) for a shorter text, other characters where the digits
// belong, or minutes or seconds of 60 or more. The frame becomes -1.
bool ReadTime(const std::wstring& text, MediaPosition& position);

// Child elements only, in document order.
std::vector<dom::Node> ChildElements(const dom::Node& node);

}  // namespace projxml
