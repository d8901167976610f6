// The build record, item "builder.xml": everything one build needs, written by
// Orvelantrix before it starts Builder. Live words: the current operation (Builder and
// Pyrix write, Orvelantrix watches; a named event is signalled at each change) and the
// stop word (Orvelantrix writes; Builder, Pyrix and Ambrel poll).
//
// Item layout: current op i32 | event name (120 bytes, UTF-16, zero-terminated inside)
// | output folder cell | stop u32 | nine u32 flags (erase first, write speed, full
// erase, eject, patch, padding, multisession, test write, menus) | nine cells (burn
// drive, five caption formats, volume label, whole-progress name, DVD description).
// GetSize = 164 + the ten cells.
#pragma once

#include <windows.h>

#include "SMLiveWord.h"
#include "SMObject.h"

class CSMLayer;
class CWorkerThreadBase;

class CBuilderShare : public CSMObject {
public:
  static constexpr uint32_t kEventNameBytes = 120;  // 59 units and the zero unit

  explicit CBuilderShare(const wchar_t* name = nullptr);
  ~CBuilderShare() override;

  uint32_t GetSize() override;
  bool Save(CSMCursor& cursor) override;
  bool Load(CSMCursor& cursor) override;

  // Writes a new event name at the cursor, creates the event, moves on by 120 bytes.
  bool FillCreateEventName(CSMCursor& cursor);

  // Live words (no effect / -1 / false while the record is not bound).
  void SetCurrentOp(int32_t op);
  int32_t GetCurrentOp() const { return m_currentOp.Get(-1); }
  bool IsStopRequested() const { return m_stop.Get(0) != 0; }
  void RequestStop() { m_stop.Set(1); }
  bool IsBound() const { return m_currentOp.IsBound(); }
  // The record's event (null until Save or Load); auto-reset, signalled on each change
  // of the current operation.
  HANDLE GetEvent() const { return m_event; }
  const wchar_t* GetEventName() const { return m_eventName; }

  // Forgets the live words, frees every text, closes the event.
  void FreeStrings();

  // Text fields: each setter keeps a copy (null: none).
  void SetOutputFolder(const wchar_t* text) { m_outputFolder = DupString(text); }
  void SetBurnDrive(const wchar_t* text) { m_burnDrive = DupString(text); }
  void SetTitlesetMenuCaption(const wchar_t* text) { m_captionTitlesetMenu = DupString(text); }
  void SetVideoManagerCaption(const wchar_t* text) { m_captionVideoManager = DupString(text); }
  void SetTitleCaption(const wchar_t* text) { m_captionTitle = DupString(text); }
  void SetBurnCaption(const wchar_t* text) { m_captionBurn = DupString(text); }
  void SetEraseCaption(const wchar_t* text) { m_captionErase = DupString(text); }
  void SetVolumeLabel(const wchar_t* text) { m_volumeLabel = DupString(text); }
  void SetWholeProgressName(const wchar_t* text) { m_wholeProgressName = DupString(text); }
  void SetDVDDescription(const wchar_t* text) { m_dvdDescription = DupString(text); }

  const wchar_t* GetOutputFolder() const { return m_outputFolder.get(); }
  const wchar_t* GetBurnDrive() const { return m_burnDrive.get(); }
  const wchar_t* GetTitlesetMenuCaption() const { return m_captionTitlesetMenu.get(); }
  const wchar_t* GetVideoManagerCaption() const { return m_captionVideoManager.get(); }
  const wchar_t* GetTitleCaption() const { return m_captionTitle.get(); }
  const wchar_t* GetBurnCaption() const { return m_captionBurn.get(); }
  const wchar_t* GetEraseCaption() const { return m_captionErase.get(); }
  const wchar_t* GetVolumeLabel() const { return m_volumeLabel.get(); }
  const wchar_t* GetWholeProgressName() const { return m_wholeProgressName.get(); }
  const wchar_t* GetDVDDescription() const { return m_dvdDescription.get(); }
  // A burn is asked for when the burn drive text is not empty.
  bool HasBurnTarget() const { return m_burnDrive && m_burnDrive[0]; }

  // Number fields, set directly by Orvelantrix.
  bool eraseFirst = false;
  uint32_t writeSpeed = 1;  // index into the target drive's list of write speeds
  bool fullErase = false;
  bool ejectAfterBurn = true;
  bool patchIfo = true;
  bool dvdPadding = true;
  bool multisession = false;
  bool testWrite = false;
  bool hasMenus = true;

  // Builder's whole-progress thread (always true; see CProgressThread).
  bool StartProgress(int32_t operationCount, CSMLayer* block);
  void StopProgress();

  static SECURITY_ATTRIBUTES* GetSecurityAttributes();

private:
  SMText* Texts(int index);

  CSMLiveWord<int32_t> m_currentOp;
  CSMLiveWord<uint32_t> m_stop;
  HANDLE m_event = nullptr;
  wchar_t m_eventName[kEventNameBytes / 2] = {0};
  SMText m_outputFolder;
  SMText m_burnDrive;
  SMText m_captionTitlesetMenu;
  SMText m_captionVideoManager;
  SMText m_captionTitle;
  SMText m_captionBurn;
  SMText m_captionErase;
  SMText m_volumeLabel;
  SMText m_wholeProgressName;
  SMText m_dvdDescription;
  CWorkerThreadBase* m_progress = nullptr;
};
