// The few DOM operations the DVD description's writer and reader are made of. Every
// call checks its HRESULT and the objects it hands back; a failure throws com::Error,
// which only CDVDInfo::SaveToXML and CDVDInfo::LoadFromXML catch.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>

#include "ComUtil.h"
#include "MsXmlGuids.h"

namespace dvdxml {

// A play start that was never set.
constexpr int64_t kUnsetTime = INT64_MIN;

// Creates the element through the parent's owner document and appends it to the parent.
com::Ptr<IXMLDOMElement> AppendElement(IXMLDOMElement* parent, const wchar_t* name);
// AppendElement, then the text as its content.
com::Ptr<IXMLDOMElement> AppendTextElement(IXMLDOMElement* parent, const wchar_t* name,
                                           const std::wstring& text);
// An attribute node of the owner document, given its value and added to the element.
void SetAttribute(IXMLDOMElement* element, const wchar_t* name, const std::wstring& value);
void SetText(IXMLDOMElement* element, const std::wstring& text);

// A 32-bit signed integer as the COM variant conversion writes it.
std::wstring IntText(int32_t value);
// "%08X".
std::wstring ColourText(uint32_t value);
// A play start in 100-ns units as "hh:mm:ss", hours not wrapped and at least two
// digits; a sub-second part follows as ".mmm" when it is whole milliseconds, else as
// ".fffffff" (100-ns digits). A negative or unset start means the clip's beginning.
std::wstring TimeText(int64_t start);
// The reverse: at least two hour digits, two minute and two second digits with any one
// separator between them, then optionally "." and fraction digits (those after the
// seventh are ignored). False, leaving start alone, for anything shorter than "hh:mm:ss",
// a non-digit where a digit belongs, minutes or seconds of 60 or more, or an overflow.
bool ParseTimeText(const std::wstring& text, int64_t& start);

// The runtime library's wide-string to integer conversion: leading blanks, a sign and
// digits; 0 when there are none.
int32_t ParseInt(const std::wstring& text);

// The text content of the node and its descendants.
std::wstring GetText(IXMLDOMNode* node);
// False when the element has no such attribute.
bool GetAttribute(IXMLDOMElement* element, const wchar_t* name, std::wstring& value);
// The attribute's value; throws E_POINTER, naming the attribute and the element, when
// it is missing.
std::wstring RequireAttribute(IXMLDOMElement* element, const wchar_t* name);

// Calls visit(name, element) for each child element in document order; other kinds of
// children (text, comments, processing instructions) are skipped.
void ForEachChildElement(IXMLDOMNode* node,
                         const std::function<void(const std::wstring&, IXMLDOMElement*)>& visit);

}  // namespace dvdxml
