// The chapter list dialog (form 120) of a clip's page: the chapters with their start
// times and captions, adding a chapter after the last one and deleting the chosen one,
// the caption of the current chapter (or its time as its caption), and the frame picker
// (119) on which the current chapter's start and thumbnail are chosen. Nothing reaches
// the page before OK; then the caller hands TakeEdits() to the project
// (CProjectProperties::AddClipButtons). Cancel and closing change nothing.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <vector>

#include "ChapterList.h"
#include "MediaPosition.h"
#include "ThumbSelectForm.h"
#include "UIKeepPlacement.h"
#include "UIModalForm.h"
#include "UIUpdateMap.h"

class CMenuPage;
class CProjectProperties;

class CThumbnailSelectDialog : public UIModalForm<CThumbnailSelectDialog> {
 public:
  static constexpr int kFormId = 120;
  // Transparent labels: the form paints under its controls (no WS_CLIPCHILDREN).
  static constexpr DWORD kStyle = WS_POPUP | DS_MODALFRAME, kExStyle = 0;
  enum ControlId : uint32_t {
    kList = 1136,
    kAdd = 1141,
    kDelete = 1142,
    kCaption = 1140,
    kTimeAsCaption = 1144,
    kTime = 1138,
    kPicker = CThumbSelectForm::kFormId,
  };

  // The chapters of the page of that id; an empty dialog when it is no child page.
  CThumbnailSelectDialog(CProjectProperties& project, int32_t menuId);

  HWND CreateSubForm(uint32_t id);
  // After OK: the chapters as edits for the page, deleted ones first.
  std::vector<ClipButtonEdit> TakeEdits() { return chapters_.TakeEdits(); }

  const CChapterList& Chapters() const { return chapters_; }
  int CurrentRow() const { return current_; }
  CThumbSelectForm& Picker() { return picker_; }

  UI_BEGIN_MSG_MAP(CThumbnailSelectDialog)
    UI_CHAIN_MSG_MAP_MEMBER(placement)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_NOTIFY_HANDLER(kList, LVN_ITEMCHANGED, OnRowChanged)
    UI_NOTIFY_HANDLER(kList, NM_CLICK, OnListClick)
    UI_NOTIFY_HANDLER(kList, NM_DBLCLK, OnListClick)
    UI_NOTIFY_HANDLER(kList, NM_RCLICK, OnListClick)
    UI_NOTIFY_HANDLER(kList, NM_RDBLCLK, OnListClick)
    UI_NOTIFY_HANDLER(kPicker, CThumbSelectForm::kMoved, OnFrameMoved)
    UI_NOTIFY_HANDLER(kPicker, CThumbSelectForm::kChosen, OnFrameChosen)
    UI_COMMAND_HANDLER(kAdd, BN_CLICKED, OnAdd)
    UI_COMMAND_HANDLER(kDelete, BN_CLICKED, OnDelete)
    UI_COMMAND_HANDLER(kCaption, EN_CHANGE, OnCaptionChanged)
    UI_COMMAND_HANDLER(kTimeAsCaption, BN_CLICKED, OnTimeAsCaption)
    UI_COMMAND_HANDLER(IDOK, 0, OnOk)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIModalForm<CThumbnailSelectDialog>)
  UI_END_MSG_MAP()

  UIKeepPlacement placement{WindowPlacementStore::Of<CThumbnailSelectDialog>(), kFormId};

 private:
  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTCAPTION; }
  LRESULT OnRowChanged(int, NMHDR*, bool&);
  LRESULT OnListClick(int, NMHDR*, bool&);
  LRESULT OnFrameMoved(int, NMHDR*, bool&);
  LRESULT OnFrameChosen(int, NMHDR*, bool&);
  LRESULT OnAdd(WORD, WORD, HWND, bool&);
  LRESULT OnDelete(WORD, WORD, HWND, bool&);
  LRESULT OnCaptionChanged(WORD, WORD, HWND, bool&);
  LRESULT OnTimeAsCaption(WORD, WORD, HWND, bool&);
  LRESULT OnOk(WORD, WORD, HWND, bool&);

  HWND List() const { return GetControlWnd(kList); }
  int SelectedRow() const;
  void SelectRow(int row);
  // All rows again from the chapters; the current one selected and shown.
  void Rebuild();
  // The current chapter in the caption field, the time, the check box and the picker.
  void ShowCurrent();
  void SetCaptionField(const std::wstring& text);
  void RewriteRow(int row);
  // The picker's position into the current chapter (a move, or a frame chosen).
  void TakePickerPosition();

  CProjectProperties& project_;
  CMenuPage* page_ = nullptr;
  CChapterList chapters_;
  int current_ = 0;
  MediaPosition position_;
  bool writingCaption_ = false;  // the dialog itself writes the caption field
  bool rebuilding_ = false;      // rows change under the dialog's own hand
  CThumbSelectForm picker_;
  UIUpdateMap updateMap_{kAdd, kDelete};
};
