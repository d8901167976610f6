/*
 * Drives the handlers from a flat node list: a start node is matched in the element table at the
 * current level, then its start handler and attribute handlers run, and its end handler runs at
 * the end node with the text gathered in between. The level is a number taken from the rows, while
 * rows of open elements are kept by depth so that an end node finds its own. Handlers report
 * failure through the script error flag, which is tested after each handler returns.
 */
#include "ScriptDispatch.h"

#include "TesselErrors.h"

namespace {

bool IsBlank(const std::string& s) {
  for (char c : s)
    if (c != '\r' && c != '\n' && c != ' ' && c != '\t') return false;
  return true;
}

void DropText(ScriptTextState& text) {
  text.collect = false;
  text.haveText = false;
  text.text.clear();
}

// A script error: reported (with the offending text as its details), and the reading stops.
int Stop(int code, const std::string* details = nullptr) {
  if (details)
    ReportError(code, "%s", details->c_str());
  else
    ReportError(code, nullptr);
  SetScriptErrorFlag();
  return 1;
}
int Stop(int code, const std::string& details) { return Stop(code, &details); }

}  // namespace

int DispatchScript(const ScriptNodeList* list, const ScriptElementRow* elements, int elementCount,
                   const ScriptAttributeRow* attributes, int attributeCount, ScriptContext& context,
                   ScriptTextState& text) {
  if (!list) return Stop(149);
  if (list->nodes.empty()) return Stop(151);
  int level = 0;
  const ScriptElementRow* open[kMaxElementDepth + 1] = {};
  DropText(text);

  for (const ScriptNode& node : list->nodes) {
    // Kinds 1 to 3 carry nothing for the handlers and are passed over; a kind outside 1 to 6 stops
    // the reading.
    if (node.kind < 4 || node.kind > 6) {
      if (node.kind < 1 || node.kind > 6) return Stop(155, std::to_string(node.kind));
      continue;
    }
    if (node.kind == kNodeStart) {
      const ScriptElementRow* row = nullptr;
      // The level is part of the key, so one name may have a row for each place it is allowed; the
      // first match wins.
      for (int i = 0; i < elementCount && !row; ++i)
        if (elements[i].parentLevel == level && node.name == elements[i].name) row = &elements[i];
      if (!row) return Stop(153, node.name);
      // Runs ahead of the attributes, so that a start handler can reset the fields which the
      // attribute handlers then fill.
      if (row->start) row->start(context);
      if (ScriptErrorFlag()) return 1;
      for (const ScriptAttribute& a : node.attributes) {
        const ScriptAttributeRow* handler = nullptr;
        for (int i = 0; i < attributeCount && !handler; ++i)
          if (a.name == attributes[i].attribute && node.name == attributes[i].element) handler = &attributes[i];
        if (!handler) return Stop(152, a.name + "." + node.name);
        std::string value = a.value;  // the handler gets its own copy
        handler->handler(context, value);
        if (ScriptErrorFlag()) return 1;
      }
      // An empty element is finished at once and leaves the level alone, as it can have no
      // children.
      if (node.empty) {
        if (row->end) row->end(context);
        DropText(text);
        if (ScriptErrorFlag()) return 1;
      } else {
        if (node.depth < 1 || node.depth > kMaxElementDepth) return Stop(155, std::to_string(node.kind));
        open[node.depth] = row;
        level = row->childLevel;
      }
    } else if (node.kind == kNodeEnd) {
      const ScriptElementRow* row = node.depth >= 1 && node.depth <= kMaxElementDepth ? open[node.depth] : nullptr;
      if (!row) return Stop(155, std::to_string(node.kind));
      if (row->end) row->end(context);
      DropText(text);
      if (ScriptErrorFlag()) return 1;
      level = row->parentLevel;
      if (level == 0) return 0;  // the root has ended; nothing after it is looked at
    } else {
      // Blank text before any real text is layout and is dropped; once text has begun, blanks are
      // kept, so pieces are joined with their spacing intact.
      if (IsBlank(node.text) && !text.haveText) continue;
      if (!text.collect) return Stop(154);
      text.text += node.text;
      text.haveText = true;
    }
  }
  // The nodes ran out before the root element was closed.
  return Stop(150);
}
