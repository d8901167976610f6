// What activating a button, or pressing an arrow key on it, does: play a clip, show a
// menu or move the cursor to another button of the page. Each kind writes and reads its
// own XML element ("playClip", "showMenu", "moveCursor").
#pragma once

#include <stdint.h>

#include <memory>

#include <msxml2.h>

enum DvdActionType {
  DvdActionPlayClip = 0,
  DvdActionShowMenu = 1,
  DvdActionMoveCursor = 2,
};

class CDVDAction {
public:
  virtual ~CDVDAction() = default;
  virtual DvdActionType GetType() const = 0;
  virtual void SaveToNode(IXMLDOMElement* element) const = 0;
  virtual void LoadFromNode(IXMLDOMElement* element) = 0;
  virtual std::unique_ptr<CDVDAction> Clone() const = 0;
  // The element name of a type code; null for a code no action has.
  static const wchar_t* ElementName(int type);
};

class CDVDActionPlayClip : public CDVDAction {
public:
  CDVDActionPlayClip() = default;
  CDVDActionPlayClip(int32_t clip, int64_t startTime) : clipId(clip), start(startTime) {}
  DvdActionType GetType() const override { return DvdActionPlayClip; }
  // The text is the clip id, the attribute "start" the time (see dvdxml::TimeText).
  void SaveToNode(IXMLDOMElement* element) const override;
  // Needs the "start" attribute (E_POINTER without it); a time it cannot read leaves
  // start as it was.
  void LoadFromNode(IXMLDOMElement* element) override;
  std::unique_ptr<CDVDAction> Clone() const override;

  int32_t clipId = -1;
  int64_t start = INT64_MIN;  // 100-ns units; INT64_MIN: not set
};

class CDVDActionShowMenu : public CDVDAction {
public:
  CDVDActionShowMenu() = default;
  CDVDActionShowMenu(int32_t menu, int32_t button) : menuId(menu), hltBtnId(button) {}
  DvdActionType GetType() const override { return DvdActionShowMenu; }
  void SaveToNode(IXMLDOMElement* element) const override;
  void LoadFromNode(IXMLDOMElement* element) override;
  std::unique_ptr<CDVDAction> Clone() const override;

  int32_t menuId = -1;
  int32_t hltBtnId = -1;  // the button selected when the menu shows; -1: the menu's default
};

class CDVDActionMoveCursor : public CDVDAction {
public:
  explicit CDVDActionMoveCursor(int32_t button) : buttonId(button) {}
  DvdActionType GetType() const override { return DvdActionMoveCursor; }
  void SaveToNode(IXMLDOMElement* element) const override;
  void LoadFromNode(IXMLDOMElement* element) override;
  std::unique_ptr<CDVDAction> Clone() const override;

  int32_t buttonId;
};
