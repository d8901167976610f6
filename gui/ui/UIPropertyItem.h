// A row of the property list: an item object that draws its name and value, creates its
// own in-place editor window and takes new values. The list owns every item that is the
// item data of one of its rows.
#pragma once

#include <windows.h>

#include <commctrl.h>

// Messages the list answers (from editors, categories and owners).
constexpr UINT PLM_COMMITEDIT = WM_USER + 430;  // lParam: the editor window
constexpr UINT PLM_CANCELEDIT = WM_USER + 431;  // lParam: the editor window
constexpr UINT PLM_SETVALUE = WM_USER + 432;    // wParam: the value, lParam: the item
constexpr UINT PLM_EXPAND = WM_USER + 433;      // lParam: a category
constexpr UINT PLM_COLLAPSE = WM_USER + 434;    // lParam: a category
constexpr UINT PLM_MOVESEL = WM_USER + 435;     // wParam: VK_UP or VK_DOWN

// Notification codes (WM_NOTIFY with an NMPROPERTYITEM).
constexpr int PLN_SELCHANGED = -3001;
constexpr int PLN_VALUECHANGING = -3002;  // nonzero result vetoes
constexpr int PLN_VALUECHANGED = -3003;
constexpr int PLN_COLLAPSED = -3004;
constexpr int PLN_EXPANDED = -3005;
constexpr int PLN_CLICK = -3007;   // nonzero result vetoes
constexpr int PLN_DBLCLK = -3008;  // nonzero result vetoes

// The item state bit of the row whose editor is open.
constexpr UINT kPropertyStateEditing = 0x1000;

struct UIPropertyDrawContext {
  HDC dc;
  RECT rect;
  UINT state;
  HFONT normalFont;
  HFONT boldFont;
  HPEN gridPen;
  COLORREF text, background, selText, selBackground, grid, readOnlyText;
  DWORD unused;
  TEXTMETRICW metrics;
  DWORD zero;
};

class UIPropertyItem {
 public:
  enum Kind : BYTE { kPlain = 0, kCategory = 1, kDestroyEditor = 8 };
  // Action codes.
  enum Action { kEditorOpened = 1, kClick = 3, kDoubleClick = 4, kTab = 6, kEditKey = 7 };

  virtual ~UIPropertyItem() = default;
  virtual BYTE Kind() const = 0;
  virtual const wchar_t* Name() const = 0;
  virtual BOOL IsEditable() const = 0;
  virtual void DrawName(const UIPropertyDrawContext& ctx) = 0;
  virtual void DrawValue(const UIPropertyDrawContext& ctx) = 0;
  virtual HWND CreateEditor(HWND parent, const RECT& rect) = 0;
  virtual void OnAction(int code, LPARAM param) = 0;
  virtual BOOL TakeValueFromEditor(HWND editor) = 0;
  virtual BOOL SetValue(LPARAM value) = 0;
};

struct NMPROPERTYITEM {
  NMHDR hdr;
  UIPropertyItem* item;
};
