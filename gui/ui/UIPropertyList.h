// A two-column property grid (class "UIPropertyList", a superclass of the system
// LISTBOX): each row (a UIPropertyItem, added with LB_ADDSTRING / LB_INSERTSTRING whose
// lParam is the item; the list owns it from then on) shows its name left and its value
// right, with grid lines, a column split the user can drag, and an in-place editor over
// the selected row's value. Category rows hide and show the rows below them.
//
// The parent hears WM_NOTIFY with an NMPROPERTYITEM: PLN_SELCHANGED, PLN_VALUECHANGING
// (veto), PLN_VALUECHANGED, PLN_COLLAPSED, PLN_EXPANDED, PLN_CLICK (veto), PLN_DBLCLK
// (veto). It needs a parent that reflects the owner-draw messages (a form does).
#pragma once

#include "GdiOwners.h"
#include "SkinInfo.h"
#include "UIPropertyItem.h"
#include "UIWindow.h"

constexpr UINT PLM_COMMITEDIT = WM_USER + 430;  // lParam: the editor window
constexpr UINT PLM_CANCELEDIT = WM_USER + 431;  // lParam: the editor window
constexpr UINT PLM_SETVALUE = WM_USER + 432;    // wParam: the value, lParam: the item
constexpr UINT PLM_EXPAND = WM_USER + 433;      // lParam: a category
constexpr UINT PLM_COLLAPSE = WM_USER + 434;    // lParam: a category
constexpr UINT PLM_MOVESEL = WM_USER + 435;     // wParam: VK_UP or VK_DOWN

constexpr UINT PLN_SELCHANGED = UINT(-3001);
constexpr UINT PLN_VALUECHANGING = UINT(-3002);
constexpr UINT PLN_VALUECHANGED = UINT(-3003);
constexpr UINT PLN_COLLAPSED = UINT(-3004);
constexpr UINT PLN_EXPANDED = UINT(-3005);
constexpr UINT PLN_CLICK = UINT(-3007);
constexpr UINT PLN_DBLCLK = UINT(-3008);

struct NMPROPERTYITEM {
  NMHDR hdr;
  UIPropertyItem* item;
};

class UIPropertyList : public UIWindow {
 public:
  static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL |
                                         LBS_OWNERDRAWVARIABLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

  // The record's colours (absent ones: the system's) and font (none: the parent's).
  UIPropertyList(const ColorsInfo& colors, HFONT font);
  HWND Create(HWND parent, const RECT& rect, DWORD style = 0, DWORD exStyle = 0, UINT id = 0);

  int Split() const { return split_; }
  HWND Editor() const { return editor_; }
  int EditorRow() const { return editorRow_; }
  HFONT Font() const { return font_.Get(); }
  HFONT BoldFont() const { return boldFont_.Get(); }
  UIPropertyItem* ItemAt(int row) const;
  int FindItem(const UIPropertyItem* item) const;
  int Selected() const;

  bool OpenEditor(UIPropertyItem* item, int row);
  void CloseEditor();

  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId = 0) override;

  static UIWindowClass& WindowClass();

 private:
  void OnSettingChange();
  void OnSize();
  void OnSelChange();
  void DrawItem(const DRAWITEMSTRUCT& draw);
  LRESULT NotifyParent(UINT code, UIPropertyItem* item);
  void DrawSplitLine(int x);
  void MakeFonts(HFONT from);
  void ReopenEditorAt(int row);
  void DeleteRowItem(int row);

  ui::GdiObject<HFONT> font_;
  ui::GdiObject<HFONT> boldFont_;
  ui::GdiObject<HPEN> gridPen_;
  COLORREF text_, back_, selText_, selBack_, grid_, readOnlyText_;
  TEXTMETRICW metrics_ = {};
  HWND editor_ = nullptr;
  int editorRow_ = -1;
  int dragStart_ = 0;
  int dragLine_ = 0;
  int split_ = 0;
  ui::GdiObject<HBRUSH> backBrush_;
  // A press selects through the system list, which tells of it during the press on
  // some systems and only at the release on others; the list reacts once, at the press.
  bool selChangeSeen_ = false;
  bool skipSelChange_ = false;
};
