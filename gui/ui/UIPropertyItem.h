// A row of a property list (UIPropertyList): it draws its name and value, makes its own
// in-place editor window and takes new values. What an item shows and edits is its
// class's business; the list only calls these operations.
#pragma once

#include <windows.h>

#include <cstdint>

// What a row's drawing gets from the list.
struct UIPropertyDrawContext {
  static constexpr UINT kEditing = 0x1000;  // added to the state of the row being edited

  HDC dc;
  RECT rect;    // the name's or the value's rectangle
  UINT state;   // owner-draw state bits (ODS_SELECTED without the list's focus removed,
                // ODS_DISABLED for the value of a row that cannot be edited)
  HFONT font;
  HFONT boldFont;
  HPEN gridPen;
  COLORREF text, back, selText, selBack, grid, readOnlyText;
  DWORD unused;
  TEXTMETRICW metrics;
  DWORD zero;
};

class UIPropertyItem {
 public:
  enum Kind : uint8_t { kPlain = 0, kCategory = 1, kDestroysEditor = 8 };
  enum Action { kEditorOpened = 1, kClick = 3, kDoubleClick = 4, kTab = 6, kEditKey = 7 };

  virtual ~UIPropertyItem() = default;
  // kCategory: shows and hides the rows below it; kDestroysEditor: its editor window is
  // destroyed at once rather than asked to close.
  virtual uint8_t Kind() const { return kPlain; }
  virtual const wchar_t* Name() const = 0;
  virtual bool Editable() const { return false; }
  virtual void DrawName(const UIPropertyDrawContext& context) = 0;
  virtual void DrawValue(const UIPropertyDrawContext& context) = 0;
  // The editor window, a child of the list over the rectangle; none for no editor.
  virtual HWND CreateEditor(HWND list, const RECT& rect) { return nullptr; }
  // A user action on the row (Action codes); param: the click position for clicks.
  virtual void OnAction(int code, LPARAM param) {}
  virtual bool TakeValueFromEditor(HWND editor) { return false; }
  // A value handed in by PLM_SETVALUE.
  virtual bool SetValue(LPARAM value) { return false; }
};
