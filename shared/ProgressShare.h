// A progress record: the items "op%d" (one per operation of a build) and the
// whole-progress item. Total, position, paused and value (frames per second) are live
// words once the record is bound to its item by Save or Load.
//
// Item layout: mode u32 | total u64 | position u64 | pausable u32 | paused u32 |
// value u32 | caption cell | second caption cell.   GetSize = 32 + the two cells.
#pragma once

#include "SMLiveWord.h"
#include "SMObject.h"

class CProgressShare : public CSMObject {
public:
  explicit CProgressShare(const wchar_t* name = nullptr, uint32_t mode = 1);
  ~CProgressShare() override;

  uint32_t GetSize() override;
  bool Save(CSMCursor& cursor) override;
  bool Load(CSMCursor& cursor) override;

  void SetCaption(const wchar_t* text) { m_caption = DupString(text); }
  const wchar_t* GetCaption() const { return m_caption.get(); }
  const wchar_t* GetSecondCaption() const { return m_caption2.get(); }
  uint32_t GetMode() const { return m_mode; }
  void SetPausable(bool pausable) { m_pausable = pausable; }
  bool IsPausable() const { return m_pausable; }
  bool IsBound() const { return m_total.IsBound(); }

  // Local value always; the block's word as well when bound.
  void SetTotal(uint64_t total);
  void SetPosition(uint64_t position);
  void AddPosition(uint64_t delta);
  // The block's words; 0 while unbound.
  int64_t GetTotal() const { return (int64_t)m_total.Get(0); }
  int64_t GetPosition() const { return (int64_t)m_position.Get(0); }

  void SetPaused(bool paused) { m_paused.Set(paused ? 1 : 0); }
  bool IsPaused() const { return m_paused.Get(0) != 0; }
  void SetFps(uint32_t fps) { m_value.Set(fps); }
  uint32_t GetFps() const { return m_value.Get(0); }

private:
  uint32_t m_mode;
  SMText m_caption;
  SMText m_caption2;
  uint64_t m_localTotal = 0;
  uint64_t m_localPosition = 0;
  bool m_pausable = false;
  CSMLiveWord<uint64_t> m_total;
  CSMLiveWord<uint64_t> m_position;
  CSMLiveWord<uint32_t> m_paused;
  CSMLiveWord<uint32_t> m_value;
};
