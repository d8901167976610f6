// Class and interface ids of Microsoft XML Core Services that the suite creates and
// queries. MinGW's import libraries do not carry them, so they are defined here once.
// msxml2.h declares the interfaces; its IID_ names are defined in MsXmlGuids.cpp.
#pragma once

#include <msxml2.h>

namespace msxml {

// "Msxml2.DOMDocument" (version-independent DOM document class).
extern const CLSID kClsidDomDocument;
// "Msxml2.SAXXMLReader" (version-independent SAX2 reader class).
extern const CLSID kClsidSaxXmlReader;

}  // namespace msxml
