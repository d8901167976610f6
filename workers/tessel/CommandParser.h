// The navigation-command language: a hand-written scanner and recursive-descent parser
// that turn the text of an fpc, pre, post, button or cell element into a command tree.
#pragma once

#include <string>

#include "CommandTree.h"

// Parses a text; syntax errors are reported as 93 (message.token) and range errors as
// 106..111 or 165. Returns false on any error (`tree` is then empty).
// `allGprm` admits the general registers 13 to 15.
bool ParseCommandText(const std::string& text, bool allGprm, CommandTree& tree);

// The element-end entry: no text gives a single kOpNop node; a text that does not parse
// reports 94 (the text) and ends the run; a parse without result reports 95.
CommandTree CompileCommandText(const std::string* text, bool allGprm);
