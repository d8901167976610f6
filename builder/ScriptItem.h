// An authoring-script item: writes one part of Tessel's script (the video manager or
// a title set) and owns the pipe read ends that the part names, which it closes when
// it is destroyed, right after Tessel has started and inherited them.
#pragma once

class CScriptItem {
public:
  virtual ~CScriptItem() = default;
  // The body text: UTF-16, zero-terminated, owned by the item; lines end with "\n".
  virtual const wchar_t* GetScript() = 0;
};
