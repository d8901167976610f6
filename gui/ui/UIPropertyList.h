// A two-column property grid on the system list box: names on the left, values on the
// right, grid lines, a column split the user can drag, and an in-place editor over the
// value of the selected row. Rows are UIPropertyItem objects (LB_ADDSTRING/LB_INSERTSTRING
// with the item as lParam; the list owns them from then on). Needs a parent that reflects
// the owner-draw messages, the list-box colour request and WM_COMMAND back to it.
#pragma once

#include <windows.h>

#include "GdiOwners.h"
#include "SkinInfo.h"
#include "UIPropertyItem.h"
#include "UIWindow.h"

// Holds the state of the grid and maps messages to its handlers. Input, list-box messages and the
// requests reflected by the parent come in through the message map, and the PLM_ messages are the
// way in for editors and categories. A selection change leads to OpenEditor or CloseEditor, and
// painting reads the same split_ and editorRow_ to know where the columns lie and which value cell
// is covered.
class UIPropertyList : public UIWindow {
 public:
  // The list-box styles the list needs (item objects, not strings; rows of their own height).
  static constexpr DWORD kStyle = LBS_OWNERDRAWVARIABLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;

  // A colour marked none takes the matching system colour. With a null font the choice waits until
  // the window exists and its parent can be asked.
  UIPropertyList(const ColorsInfo& colors, HFONT font);
  ~UIPropertyList() override;
  static UIWindowClass& Class();

  int Split() const { return split_; }
  // Null while no editor is open; EditorRow is then -1.
  HWND Editor() const { return editor_; }
  int EditorRow() const { return editorRow_; }
  HFONT NormalFont() const { return normalFont_.Get(); }
  HFONT BoldFont() const { return boldFont_.Get(); }
  int FindItem(UIPropertyItem* item) const;

  // The reflected range also covers the single reflected messages listed above it, so it has to
  // stay below them or OnOtherReflected could take their place.
  UI_BEGIN_MSG_MAP(UIPropertyList)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
    UI_MESSAGE_HANDLER(WM_SIZE, OnSizeMessage)
    UI_MESSAGE_HANDLER(WM_VSCROLL, OnScroll)
    UI_MESSAGE_HANDLER(WM_HSCROLL, OnScroll)
    UI_MESSAGE_HANDLER(WM_MOUSEWHEEL, OnScroll)
    UI_MESSAGE_HANDLER(WM_SETTINGCHANGE, OnSettingChangeMessage)
    UI_MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
    UI_MESSAGE_HANDLER(WM_CHAR, OnChar)
    UI_MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
    UI_MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
    UI_MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnLButtonDblClk)
    UI_MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
    UI_MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
    UI_MESSAGE_HANDLER(Reflected(WM_CTLCOLORLISTBOX), OnCtlColor)
    UI_MESSAGE_HANDLER(Reflected(WM_COMMAND), OnReflectedCommand)
    UI_MESSAGE_HANDLER(Reflected(WM_DRAWITEM), OnDrawItem)
    UI_MESSAGE_HANDLER(Reflected(WM_MEASUREITEM), OnMeasureItem)
    UI_MESSAGE_HANDLER(Reflected(WM_COMPAREITEM), OnCompareItem)
    UI_MESSAGE_HANDLER(Reflected(WM_DELETEITEM), OnDeleteItem)
    UI_MESSAGE_RANGE_HANDLER(Reflected(0), Reflected(0x1FFF), OnOtherReflected)
    UI_MESSAGE_HANDLER(PLM_COMMITEDIT, OnCommitEdit)
    UI_MESSAGE_HANDLER(PLM_CANCELEDIT, OnCancelEdit)
    UI_MESSAGE_HANDLER(PLM_SETVALUE, OnSetValue)
    UI_MESSAGE_HANDLER(PLM_EXPAND, OnExpandCollapse)
    UI_MESSAGE_HANDLER(PLM_COLLAPSE, OnExpandCollapse)
    UI_MESSAGE_HANDLER(PLM_MOVESEL, OnMoveSel)
  UI_END_MSG_MAP()

 private:
  LRESULT OnCreate(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnSizeMessage(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnScroll(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnSettingChangeMessage(UINT, WPARAM, LPARAM, bool&) {
    OnSettingChange();
    return 0;
  }
  LRESULT OnKeyDown(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnChar(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnSetCursor(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnLButtonDblClk(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnMouseMove(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, bool&);
  // The list keeps the ownership of this brush; the system only paints with it.
  LRESULT OnCtlColor(UINT, WPARAM, LPARAM, bool&) { return LRESULT(background_.Get()); }
  LRESULT OnReflectedCommand(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDrawItem(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnMeasureItem(UINT, WPARAM, LPARAM, bool&);
  // All items compare as equal, so they have no sort order of their own; kStyle does not ask for
  // sorting.
  LRESULT OnCompareItem(UINT, WPARAM, LPARAM, bool&) { return 0; }
  LRESULT OnDeleteItem(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnOtherReflected(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnCommitEdit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnCancelEdit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnSetValue(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnExpandCollapse(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnMoveSel(UINT, WPARAM, LPARAM, bool&);

  void MakeFonts(HFONT from);
  void OnSettingChange();
  void OnSize();
  void OnSelChange();
  // False, with no editor left open, when the row is not the selected one, the item is read-only
  // or it creates no window.
  bool OpenEditor(UIPropertyItem* item, int row);
  void CloseEditor();
  void DrawSplitLine(int x);
  int ClampSplitX(int x) const;
  UIPropertyItem* ItemAt(int row) const;
  UIPropertyItem* SelectedItem() const;
  LRESULT Notify(int code, UIPropertyItem* item);
  void InvalidateRow(int row);
  // Does nothing when the item no longer has a row.
  void ReopenAfterEdit(UIPropertyItem* item);

  // Filled by MakeFonts, so both are null until a font is known.
  ui::GdiObject<HFONT> normalFont_, boldFont_;
  ui::GdiObject<HPEN> gridPen_;
  COLORREF text_, background_Color_, selText_, selBackground_, grid_, readOnlyText_;
  // Measured from normalFont_; the row height comes from it.
  TEXTMETRICW metrics_{};
  HWND editor_ = nullptr;
  int editorRow_ = -1;
  // The x where the split was grabbed; 0 means no drag is running.
  int dragStart_ = 0;
  // The x of the inverted line now on screen; 0 means there is none.
  int dragLine_ = 0;
  // Width of the name column and x of the split line, in client pixels.
  int split_ = 0;
  // Has to be declared after background_Color_: members are built in declaration order, and the
  // brush is made from that colour.
  ui::GdiObject<HBRUSH> background_;
};
