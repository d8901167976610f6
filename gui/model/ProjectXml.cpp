/*
 * Turns numbers, colours, flags and times into the strings of the project XML and back, and
 * appends elements to its DOM. The time writers answer an empty string for a position they cannot
 * express, which AppendText turns into an element without text. ReadInteger and ReadDecimal leave
 * through Refuse, which throws, so their callers have no status to check. ReadTime instead returns
 * false, and the two flag readers take an unknown word as false.
 */
#include "ProjectXml.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>

#include "HexValue.h"

namespace projxml {

namespace {

// Positions count 100-nanosecond units. The largest writable second is 359999, which prints as
// 99:59:59.
constexpr int64_t kUnitsPerSecond = 10000000;
constexpr int64_t kMaxWrittenSeconds = 100 * 3600 - 1;

std::wstring Format(const wchar_t* format, int a, int b, int c, int d = 0) {
  wchar_t text[64];
  _snwprintf(text, 64, format, a, b, c, d);
  // _snwprintf leaves the buffer unterminated when the text fills it, so the last character is set
  // by hand.
  text[63] = 0;
  return text;
}

// Drops the fraction of a second. On false, seconds may already hold the too large value, so
// callers must not use it.
bool WritableSeconds(const MediaPosition& position, int64_t& seconds) {
  if (!position.HasTime() || position.time < 0) return false;
  seconds = position.time / kUnitsPerSecond;
  return seconds <= kMaxWrittenSeconds;
}

// Reads text[at] and text[at + 1] without a length check; the caller must have made sure both
// exist.
bool TwoDigits(const std::wstring& text, size_t at, int& value) {
  if (!std::iswdigit(text[at]) || !std::iswdigit(text[at + 1])) return false;
  value = (text[at] - L'0') * 10 + (text[at + 1] - L'0');
  return true;
}

}  // namespace

void Refuse(const std::wstring& reason) {
  throw com::Error(kRefused, reason);
}

std::wstring IntText(int64_t value) {
  return std::to_wstring(value);
}

// A COLORREF has red in its low byte, so pure red is written as 000000FF.
std::wstring ColorText(COLORREF color) {
  wchar_t text[16];
  _snwprintf(text, 16, L"%08X", unsigned(color));
  text[15] = 0;
  return text;
}

// The float is widened first, so its rounding shows in the ten digits: 0.1f becomes 0.1000000015.
std::wstring DecimalText(float value) {
  char text[64];
  _gcvt(double(value), 10, text);
  return std::wstring(text, text + strlen(text));
}

std::wstring HmsText(const MediaPosition& position) {
  int64_t s = 0;
  if (!WritableSeconds(position, s)) return std::wstring();
  return Format(L"%02d:%02d:%02d", int(s / 3600), int((s / 60) % 60), int(s % 60));
}

std::wstring HmsMsText(const MediaPosition& position) {
  int64_t s = 0;
  if (!WritableSeconds(position, s)) return std::wstring();
  // Cut, not rounded: a time of 12345678 leaves 2345678 units past the second, which gives 234 ms.
  int ms = int((position.time % kUnitsPerSecond) * 1000 / kUnitsPerSecond);
  return Format(L"%02d:%02d:%02d.%03d", int(s / 3600), int((s / 60) % 60), int(s % 60), ms);
}

com::Ptr<IXMLDOMElement> AppendElement(IXMLDOMDocument* doc, IXMLDOMNode* parent, const wchar_t* name) {
  com::Ptr<IXMLDOMElement> element;
  com::CheckPtr(doc->createElement(com::Bstr(name).Get(), element.Put()), element);
  com::Ptr<IXMLDOMNode> added;
  com::Check(parent->appendChild(element.Get(), added.Put()));
  return element;
}

com::Ptr<IXMLDOMElement> AppendText(IXMLDOMDocument* doc, IXMLDOMNode* parent, const wchar_t* name,
                                    const std::wstring& text) {
  com::Ptr<IXMLDOMElement> element = AppendElement(doc, parent, name);
  if (!text.empty()) com::Check(element->put_text(com::Bstr(text).Get()));
  return element;
}

int32_t ReadInteger(const std::wstring& text, const IntRange& range) {
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t' || text[i] == L'\r' || text[i] == L'\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is. The
    // limit is one above INT32_MAX to let -2147483648 through; the sign is applied later, and a
    // positive 2147483648 is left to the range test.
    if (value > int64_t(INT32_MAX) + 1) Refuse(std::wstring(range.what) + L" '" + text + L"' does not fit 32 bits");
  }
  if (negative) value = -value;
  // Text without digits is tested too: an empty string reads as 0, which passes as an asset
  // reference but is refused as an asset id, whose minimum is 1.
  if (value < range.min || value > range.max)
    Refuse(std::wstring(range.what) + L" '" + text + L"' lies outside " + IntText(range.min) + L" to " +
           IntText(range.max));
  return int32_t(value);
}

float ReadDecimal(const std::wstring& text, const DecimalRange& range) {
  float value = float(_wtof(text.c_str()));
  // NaN compares false with both limits, so the range test alone would let it pass.
  if (!std::isfinite(value) || value < range.min || value > range.max)
    Refuse(std::wstring(range.what) + L" '" + text + L"' lies outside " + DecimalText(range.min) + L" to " +
           DecimalText(range.max));
  return value;
}

COLORREF ReadColor(const std::wstring& text) {
  return ParseHexValue(text.c_str());
}

bool ReadFlag01(const std::wstring& text) {
  return text == L"1";
}

bool ReadTrueFalse(const std::wstring& text) {
  return text == L"true";
}

bool ReadTime(const std::wstring& text, MediaPosition& position) {
  if (text.size() < 8) return false;
  int hours, minutes, seconds, ms = 0;
  if (!TwoDigits(text, 0, hours) || !TwoDigits(text, 3, minutes) || !TwoDigits(text, 6, seconds)) return false;
  if (minutes >= 60 || seconds >= 60) return false;
  // Texts of 9 to 11 characters keep ms at 0, so 00:00:05.5 reads as five seconds.
  if (text.size() >= 12) {
    int high;
    if (!TwoDigits(text, 9, high) || !std::iswdigit(text[11])) return false;
    ms = high * 10 + (text[11] - L'0');
  }
  // Summed in milliseconds, then scaled to 100-nanosecond units: 00:01:02.500 gives 62500, then
  // 625000000.
  position.time = ((int64_t(hours) * 60 + minutes) * 60 + seconds) * 1000 + ms;
  position.time *= 10000;
  position.frame = -1;
  return true;
}

std::vector<dom::Node> ChildElements(const dom::Node& node) {
  std::vector<dom::Node> out;
  for (dom::Node& child : node.Children())
    if (child.IsElement()) out.push_back(std::move(child));
  return out;
}

}  // namespace projxml
