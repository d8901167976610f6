// The page background dialog (form 118): the look of one menu page, its background (a
// fill colour or an imported picture) and its two button colours, each either the
// default style's or the page's own. Every choice goes to the page at once, so the menu
// screen behind the dialog shows it; OK keeps the choices, Cancel (and closing the
// window, which is the same) puts the page back as it was at opening.
//
// Pictures: a picture imported here is taken out of the project again as soon as the
// page stops showing it, and on Cancel; the picture the page had at opening stays until
// OK has replaced it, and even then only when nothing else shows it (MenuPictures.h).
// Cancel also leaves the project's modified flag as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "UIKeepPlacement.h"
#include "UIModalForm.h"
#include "UIUpdateMap.h"

class CMenuPage;
class CProjectProperties;

class CMenuBackgroundForm : public UIModalForm<CMenuBackgroundForm> {
 public:
  static constexpr int kFormId = 118;
  // Transparent labels: the form paints under its controls (no WS_CLIPCHILDREN).
  static constexpr DWORD kStyle = WS_POPUP | DS_MODALFRAME, kExStyle = 0;

  enum ControlId : uint32_t {
    kPictureKind = 1192,
    kColorKind = 1193,
    kFill = 1194,
    kPicturePath = 1195,
    kImport = 1196,
    kPathLabel = 1197,
    kSelectionLabel = 1045,
    kSelection = 1046,
    kActivationLabel = 1047,
    kActivation = 1048,
    kInheritColors = 1216,
    kOwnColors = 1217,
    kInheritBackground = 1218,
    kOwnBackground = 1219,
  };

  CMenuBackgroundForm(CProjectProperties& project, CMenuPage& page);

  UI_BEGIN_MSG_MAP(CMenuBackgroundForm)
    UI_CHAIN_MSG_MAP_MEMBER(placement)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_MESSAGE_HANDLER(WM_CLOSE, OnClose)
    UI_COMMAND_HANDLER(kPictureKind, BN_CLICKED, OnKind)
    UI_COMMAND_HANDLER(kColorKind, BN_CLICKED, OnKind)
    UI_COMMAND_HANDLER(kImport, BN_CLICKED, OnImport)
    UI_COMMAND_HANDLER(kInheritColors, BN_CLICKED, OnInheritColors)
    UI_COMMAND_HANDLER(kOwnColors, BN_CLICKED, OnInheritColors)
    UI_COMMAND_HANDLER(kInheritBackground, BN_CLICKED, OnInheritBackground)
    UI_COMMAND_HANDLER(kOwnBackground, BN_CLICKED, OnInheritBackground)
    UI_NOTIFY_HANDLER(kFill, 1, OnFillChanged)
    UI_NOTIFY_HANDLER(kSelection, 1, OnButtonColorChanged)
    UI_NOTIFY_HANDLER(kActivation, 1, OnButtonColorChanged)
    UI_COMMAND_HANDLER(IDOK, 0, OnOk)
    UI_COMMAND_HANDLER(IDCANCEL, 0, OnCancel)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIModalForm<CMenuBackgroundForm>)
  UI_END_MSG_MAP()

  UIKeepPlacement placement{WindowPlacementStore::Of<CMenuBackgroundForm>(), kFormId};

 private:
  // The page as the dialog found it.
  struct Look {
    bool inheritColors = true;
    bool inheritBackground = true;
    COLORREF selection = 0;
    COLORREF activation = 0;
    int32_t kind = 0;
    int32_t picture = -1;
    COLORREF fill = 0;
  };

  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTCAPTION; }
  LRESULT OnClose(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnKind(WORD, WORD id, HWND, bool&);
  LRESULT OnImport(WORD, WORD, HWND, bool&);
  LRESULT OnInheritColors(WORD, WORD id, HWND, bool&);
  LRESULT OnInheritBackground(WORD, WORD id, HWND, bool&);
  LRESULT OnFillChanged(int, NMHDR*, bool&);
  LRESULT OnButtonColorChanged(int, NMHDR*, bool&);
  LRESULT OnOk(WORD, WORD, HWND, bool&);
  LRESULT OnCancel(WORD, WORD, HWND, bool&);

  // The controls from the page.
  void Fill();
  void ShowKind(int32_t kind);
  COLORREF PickerColor(uint32_t id) const;
  void SetPickerColor(uint32_t id, COLORREF color) const;
  bool ImportedHere(int32_t assetId) const;
  // Cancel and closing: the page back as it was, pictures imported here taken out.
  void Cancel();
  void PageChanged();

  CProjectProperties& project_;
  CMenuPage& page_;
  UIUpdateMap updateMap_{kInheritColors, kOwnColors,    kSelectionLabel, kActivationLabel, kSelection,
                         kActivation,    kImport,       kPathLabel,      kFill,            kInheritBackground,
                         kOwnBackground, kPicturePath,  kPictureKind,    kColorKind};
  Look opened_;
  bool openedModified_ = false;
  std::vector<int32_t> imported_;
};
