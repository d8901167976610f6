// Walking the node list with an element table and an attribute table: every element is
// looked up at the current nesting level, its handlers run, its attributes are handed
// to their handlers and its text is collected for the element's end.
#pragma once

#include <string>

#include "ScriptReader.h"

struct ScriptContext;

struct ScriptElementRow {
  const char* name;
  int parentLevel;  // the level at which the element is allowed
  int childLevel;   // the level it sets for its children
  void (*start)(ScriptContext&);
  void (*end)(ScriptContext&);
};

struct ScriptAttributeRow {
  const char* element;
  const char* attribute;
  void (*handler)(ScriptContext&, const std::string& value);
};

// What the dispatch keeps for the handlers: the text collected for the open element.
struct ScriptTextState {
  bool collect = false;  // set by a start handler where text is allowed
  bool haveText = false;
  std::string text;
};

// 0 success (the root ended), 1 failure (a reported error, or the script error flag).
int DispatchScript(const ScriptNodeList* list, const ScriptElementRow* elements, int elementCount,
                   const ScriptAttributeRow* attributes, int attributeCount, ScriptContext& context,
                   ScriptTextState& text);

// Reads and dispatches a whole script with Tessel's tables (ScriptHandlers.cpp); the
// title sets and the video manager are authored from the end handlers. 0 or 1.
int ParseScript(const std::wstring& script);
