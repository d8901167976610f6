// Tessel's parameter item "tessel_%d": one string cell, the whole authoring script.
#pragma once

#include "SMObject.h"

class CTesselShare : public CSMObject {
public:
  CTesselShare() = default;

  uint32_t GetSize() override { return StringSize(m_script.get()); }
  bool Save(CSMCursor& cursor) override { return WriteString(m_script.get(), cursor); }
  bool Load(CSMCursor& cursor) override;

  void SetScript(const wchar_t* script) { m_script = DupString(script); }
  const wchar_t* GetScript() const { return m_script.get(); }

private:
  SMText m_script;
};
