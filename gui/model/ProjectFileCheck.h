// A look over a whole project file before anything of the project is replaced, so that
// a file that cannot be read leaves the open project as it was. The file is outside
// input: it is refused for a missing root or key attribute, a number outside its field's
// range, an id used twice (assets, pages, buttons, a page's button numbers, the clip
// order), a parent or neighbour id that names no page (or a parent that is no top-level
// page read before its child), neighbour links that do not pair up, run in a circle or
// leave a top-level page outside the chain, more than ten top-level pages, no first
// page, a page that refers to a picture asset, and a button rectangle whose corners are
// swapped. Everything else the reader takes as the format says.
#pragma once

#include <string>

#include "MsXmlGuids.h"

class CProjectFileCheck {
 public:
  // Empty when the document may be read; else why it is refused.
  static std::wstring Check(IXMLDOMDocument* doc);
};
