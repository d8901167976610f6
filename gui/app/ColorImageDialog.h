// The default menu style dialog (form 122): the background (a colour or a picture) and
// the two button colours that every page follows while its inherit flags are set. It
// edits copies; only OK hands them to the project, and then every page that inherits
// the style takes it. Cancel (and closing the window, which is the same) changes
// nothing: a picture imported here is taken out of the project again.
//
// The picture the style had before OK is taken out of the project only when no page
// still shows it (a page that stopped inheriting keeps its picture; MenuPictures.h).
#pragma once

#include <cstdint>
#include <vector>

#include "UIKeepPlacement.h"
#include "UIModalForm.h"
#include "UIUpdateMap.h"

class CProjectProperties;

class CColorImageDialog : public UIModalForm<CColorImageDialog> {
 public:
  static constexpr int kFormId = 122;
  // Transparent labels: the form paints under its controls (no WS_CLIPCHILDREN).
  static constexpr DWORD kStyle = WS_POPUP | DS_MODALFRAME, kExStyle = 0;

  enum ControlId : uint32_t {
    kSelection = 1201,
    kActivation = 1203,
    kFill = 1210,
    kPictureKind = 1205,
    kColorKind = 1208,
    kPicturePath = 1206,
    kImport = 1207,
  };

  // The style being edited, as the dialog holds it until OK.
  struct Style {
    int32_t kind = 0;
    int32_t picture = -1;
    COLORREF fill = 0;
    COLORREF selection = RGB(0, 0, 255);
    COLORREF activation = RGB(0, 255, 0);
  };

  explicit CColorImageDialog(CProjectProperties& project);
  const Style& Working() const { return working_; }

  UI_BEGIN_MSG_MAP(CColorImageDialog)
    UI_CHAIN_MSG_MAP_MEMBER(placement)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_MESSAGE_HANDLER(WM_CLOSE, OnClose)
    UI_COMMAND_HANDLER(kPictureKind, BN_CLICKED, OnKind)
    UI_COMMAND_HANDLER(kColorKind, BN_CLICKED, OnKind)
    UI_COMMAND_HANDLER(kImport, BN_CLICKED, OnImport)
    UI_NOTIFY_HANDLER(kSelection, 1, OnButtonColorChanged)
    UI_NOTIFY_HANDLER(kActivation, 1, OnButtonColorChanged)
    UI_NOTIFY_HANDLER(kFill, 1, OnFillChanged)
    UI_COMMAND_HANDLER(IDOK, 0, OnOk)
    UI_COMMAND_HANDLER(IDCANCEL, 0, OnCancel)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIModalForm<CColorImageDialog>)
  UI_END_MSG_MAP()

  UIKeepPlacement placement{WindowPlacementStore::Of<CColorImageDialog>(), kFormId};

 private:
  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTCAPTION; }
  LRESULT OnClose(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnKind(WORD, WORD id, HWND, bool&);
  LRESULT OnImport(WORD, WORD, HWND, bool&);
  LRESULT OnButtonColorChanged(int, NMHDR*, bool&);
  LRESULT OnFillChanged(int, NMHDR*, bool&);
  LRESULT OnOk(WORD, WORD, HWND, bool&);
  LRESULT OnCancel(WORD, WORD, HWND, bool&);

  void ShowKind();
  COLORREF PickerColor(uint32_t id) const;
  // Pictures imported here that the style does not keep leave the project.
  void DropImported();
  // Cancel and closing: nothing reaches the project.
  void Cancel();

  CProjectProperties& project_;
  UIUpdateMap updateMap_{kPicturePath, kPictureKind, kColorKind};
  Style working_;
  bool openedModified_ = false;
  std::vector<int32_t> imported_;
};
