// Reading the authoring script with the system's SAX2 XML reader into a flat list of
// nodes (start tags, end tags, text pieces) in document order.
#pragma once

#include <memory>
#include <string>
#include <vector>

enum ScriptNodeKind { kNodeStart = 4, kNodeEnd = 5, kNodeText = 6 };

struct ScriptAttribute {
  std::string name;   // local name
  std::string value;  // UTF-8
};

struct ScriptNode {
  int kind = kNodeStart;
  int depth = 0;       // the root element has depth 1
  bool empty = true;   // start nodes: no child element and no non-blank text
  std::string name;    // element local name (start and end nodes)
  std::string text;    // text piece (UTF-8)
  std::vector<ScriptAttribute> attributes;
};

struct ScriptNodeList {
  std::vector<ScriptNode> nodes;
  int tooDeep = 0;  // depth of the first element beyond the open-element stack, 0 if none
};

// The open-element stack holds 30 entries indexed by depth, so 29 levels at most.
const int kMaxElementDepth = 29;

// Parses the script text; whatever the reader delivered up to where it stopped. Errors
// 159 (reader cannot be created) and 158 (handler refused) end the run.
std::unique_ptr<ScriptNodeList> ReadScriptSax(const std::wstring& script);

// 1 for "1", "on", "yes"; 0 for "0", "off", "no"; -1 otherwise (words in any case).
int ParseBool(const std::string& value);
