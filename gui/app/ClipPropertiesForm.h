// The clip properties dialog (form 116): the user corrects what the analysis found of a
// clip, its display aspect (4:3, 16:9, square pixels) and its interlacing with the field
// order, and sees its path and length. Every choice goes to the clip at once through the
// project's asset modification, so the thumbnails and the panels follow while the dialog
// is open; Cancel writes back the values the clip had at opening, closing the window
// keeps the changes.
//
// Opening changes nothing: the length the dialog shows is not written back (it is
// written only when the user edits it), so OK without a choice leaves the clip and the
// project's modified flag as they were, and Cancel writes back only what a choice
// changed.
#pragma once

#include <cstdint>
#include <string>

#include "AspectRatio.h"
#include "MediaPosition.h"
#include "UIKeepPlacement.h"
#include "UIModalForm.h"
#include "UIUpdateMap.h"

class CProjectProperties;
class CVideoAsset;

class CClipPropertiesForm : public UIModalForm<CClipPropertiesForm> {
 public:
  static constexpr int kFormId = 116;
  // As the other modal dialogs: the skin's labels are transparent over the dialog's picture.
  static constexpr DWORD kStyle = WS_POPUP | 0x80, kExStyle = 0;

  enum ControlId : uint32_t {
    kPath = 1107,
    kAspect4x3 = 1096,
    kAspect16x9 = 1097,
    kAspectSquare = 1098,
    kInterlaced = 1099,
    kFieldOrderGroup = 1100,
    kTopFieldFirst = 1101,
    kBottomFieldFirst = 1102,
    kLength = 1105,
    kIgnored = 1108,
  };
  static constexpr int kStringInvalidLength = 34;
  static constexpr int kStringErrorCaption = 30;

  // The length as the edit shows it: "00:00:00" when unknown, whole seconds as
  // "%02d:%02d:%02d", and 99:59:59 for 100 hours or more (which two digits cannot
  // carry and which would then never read back).
  static std::wstring LengthText(const MediaPosition& duration);

  explicit CClipPropertiesForm(CProjectProperties& project);
  void SetClip(CVideoAsset* clip) { clip_ = clip; }

  // What an opener does: the dialog for the clip, modal over from's top-level window.
  static int Open(HWND from, CVideoAsset& clip);

  UI_BEGIN_MSG_MAP(CClipPropertiesForm)
    UI_CHAIN_MSG_MAP_MEMBER(placement)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_COMMAND_ID_HANDLER(kAspect4x3, OnAspect)
    UI_COMMAND_ID_HANDLER(kAspect16x9, OnAspect)
    UI_COMMAND_ID_HANDLER(kAspectSquare, OnAspect)
    UI_COMMAND_ID_HANDLER(kInterlaced, OnInterlaced)
    UI_COMMAND_ID_HANDLER(kTopFieldFirst, OnFieldOrder)
    UI_COMMAND_ID_HANDLER(kBottomFieldFirst, OnFieldOrder)
    UI_COMMAND_HANDLER(kLength, EN_CHANGE, OnLengthChanged)
    UI_COMMAND_ID_HANDLER(kIgnored, OnIgnored)
    UI_COMMAND_ID_HANDLER(IDOK, OnOk)
    UI_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIModalForm<CClipPropertiesForm>)
  UI_END_MSG_MAP()

  UIKeepPlacement placement{WindowPlacementStore::Of<CClipPropertiesForm>(), kFormId};

 private:
  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTCAPTION; }
  LRESULT OnAspect(WORD code, WORD id, HWND, bool&);
  LRESULT OnInterlaced(WORD code, WORD id, HWND, bool&);
  LRESULT OnFieldOrder(WORD code, WORD id, HWND, bool&);
  LRESULT OnLengthChanged(WORD code, WORD id, HWND, bool&);
  LRESULT OnIgnored(WORD, WORD, HWND, bool&) { return 0; }
  LRESULT OnOk(WORD code, WORD id, HWND, bool& handled);
  LRESULT OnCancel(WORD code, WORD id, HWND, bool& handled);

  void Check(uint32_t id, bool checked);
  bool IsChecked(uint32_t id);
  void Enable(uint32_t id, bool enabled);
  void ShowAspect(const AspectPair& aspect);
  void ShowFieldOrder(int32_t order);
  void EnableFieldOrder(bool enabled);
  std::wstring LengthEditText() const;
  void ShowPath();

  CProjectProperties& project_;
  UIUpdateMap updateMap_{kAspect4x3, kAspect16x9, kAspectSquare, kInterlaced, kFieldOrderGroup, kTopFieldFirst,
                         kBottomFieldFirst};
  CVideoAsset* clip_ = nullptr;
  // The values at opening, Cancel's undo.
  int32_t openFieldOrder_ = 0;
  bool openInterlaced_ = false;
  AspectPair openAspect_{1, 1};
  MediaPosition openDuration_;
  // The length text the dialog itself put in; EN_CHANGE while it does so is no edit.
  std::wstring shownLength_;
  bool initialising_ = false;
};
