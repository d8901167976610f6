// How XML files of Orvelantrix reach the disc and come back: UTF-8 without a byte-order
// mark on disc, UTF-16 text in memory, parsed by the MSXML DOM. The project file and the
// configuration file both read through LoadXMLFile. The callers initialise COM.
#pragma once

#include <windows.h>

#include "ComUtil.h"
#include "MsXmlGuids.h"

// Converts the text to UTF-8 and writes it without its terminating zero, through a new
// file beside the target that replaces it once complete (WriteFileReplacing). S_OK, or
// the code of the step that failed; the target is untouched then.
HRESULT WriteUtf8File(const wchar_t* path, const wchar_t* text);

// Reads the whole file, converts it from UTF-8 and parses it. doc is emptied first;
// E_INVALIDARG without one, 0x80070002 when the file cannot be opened, 0x80070008 when
// memory runs out, the conversion's code for an empty or undecodable file, and
// LoadXmlText's result otherwise.
HRESULT LoadXMLFile(const wchar_t* path, com::Ptr<IXMLDOMDocument>* doc);

// A new DOM document (synchronous) holding the parsed text; E_FAIL for a text that is
// not well-formed, the DOM's code when a call fails.
HRESULT LoadXmlText(BSTR text, com::Ptr<IXMLDOMDocument>* doc);
