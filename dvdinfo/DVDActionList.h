// An ordered list of owned actions. Copies are deep: every action is cloned.
#pragma once

#include <stdint.h>

#include <memory>
#include <vector>

#include "DVDAction.h"

class CDVDActionList {
public:
  CDVDActionList() = default;
  CDVDActionList(const CDVDActionList& other) { *this = other; }
  CDVDActionList(CDVDActionList&&) = default;
  CDVDActionList& operator=(const CDVDActionList& other);
  CDVDActionList& operator=(CDVDActionList&&) = default;

  void AddShowMenu(int32_t menuId, int32_t hltBtnId);
  // start: the menu button's play position time (100-ns units, INT64_MIN: not set).
  void AddPlayClip(int32_t clipId, int64_t start);
  void AddMoveCursor(int32_t buttonId);
  void Add(std::unique_ptr<CDVDAction> action) { m_actions.push_back(std::move(action)); }
  void RemoveAll() { m_actions.clear(); }

  size_t GetCount() const { return m_actions.size(); }
  bool IsEmpty() const { return m_actions.empty(); }
  CDVDAction* GetAt(size_t index) const { return index < m_actions.size() ? m_actions[index].get() : nullptr; }
  auto begin() const { return m_actions.begin(); }
  auto end() const { return m_actions.end(); }

  // One action element per action, in order; actions of an unknown type write nothing.
  void SaveToNode(IXMLDOMElement* element) const;
  // Replaces the list with the "showMenu", "playClip" and "moveCursor" children.
  void LoadFromNode(IXMLDOMElement* element);

private:
  std::vector<std::unique_ptr<CDVDAction>> m_actions;
};
