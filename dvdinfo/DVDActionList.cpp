/*
 * Holds actions through base pointers, copies them deeply and converts the list to and from child
 * elements. Saving asks each action for its type to name the element; loading does the reverse,
 * making the kind that the element name calls for and letting it read itself.
 */
#include "DVDActionList.h"

#include "DVDXml.h"
#include "XmlDom.h"

CDVDActionList& CDVDActionList::operator=(const CDVDActionList& other) {
  if (this == &other) return *this;
  // The clones are collected apart, so an exception while cloning leaves this list as it was.
  std::vector<std::unique_ptr<CDVDAction>> copies;
  copies.reserve(other.m_actions.size());
  for (const auto& action : other.m_actions) copies.push_back(action->Clone());
  m_actions = std::move(copies);
  return *this;
}

void CDVDActionList::AddShowMenu(int32_t menuId, int32_t hltBtnId) {
  m_actions.push_back(std::make_unique<CDVDActionShowMenu>(menuId, hltBtnId));
}

void CDVDActionList::AddPlayClip(int32_t clipId, int64_t start) {
  m_actions.push_back(std::make_unique<CDVDActionPlayClip>(clipId, start));
}

void CDVDActionList::AddMoveCursor(int32_t buttonId) {
  m_actions.push_back(std::make_unique<CDVDActionMoveCursor>(buttonId));
}

void CDVDActionList::SaveToNode(IXMLDOMElement* element) const {
  for (const auto& action : m_actions) {
    const wchar_t* name = CDVDAction::ElementName(action->GetType());
    // Checked before the child is appended, so a skipped action leaves no empty element behind.
    if (!name) continue;
    com::Ptr<IXMLDOMElement> child = dom::AppendElement(element, name);
    action->SaveToNode(child.Get());
  }
}

void CDVDActionList::LoadFromNode(IXMLDOMElement* element) {
  RemoveAll();
  dom::ForEachChildElement(element, [this](const std::wstring& name, IXMLDOMElement* child) {
    std::unique_ptr<CDVDAction> action;
    if (name == L"showMenu")
      action = std::make_unique<CDVDActionShowMenu>();
    else if (name == L"playClip")
      action = std::make_unique<CDVDActionPlayClip>();
    else if (name == L"moveCursor")
      action = std::make_unique<CDVDActionMoveCursor>(-1);
    else
      return;
    // The action joins the list only after it has loaded; if loading throws, the list keeps the
    // actions read before it.
    action->LoadFromNode(child);
    m_actions.push_back(std::move(action));
  });
}
