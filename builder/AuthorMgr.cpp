/*
 * Loads the build record's description into m_info and checks it, keeping it only when both steps
 * succeed, so the planning that follows never sees a half-read one.
 */
#include "AuthorMgr.h"

#include "BuildContext.h"
#include "BuilderShare.h"
#include "DVDInfo.h"
#include "DescriptionCheck.h"
#include "Nollex.h"

CAuthorMgr::CAuthorMgr(CBuildContext& context, const wchar_t* className, bool withMenus)
    : m_ctx(context), m_className(className), m_withMenus(withMenus) {}

// Defined here because destroying m_info needs the complete CDVDInfo, which the header only
// forward-declares.
CAuthorMgr::~CAuthorMgr() = default;

HRESULT CAuthorMgr::Initialize() {
  const wchar_t* text = m_ctx.record.GetDVDDescription();
  if (!text || !text[0]) return 0;
  m_info = std::make_unique<CDVDInfo>();
  if (!m_info->LoadFromXML(text)) {
    LogMsgW(L"%s::Initialize - failed to load authoring info.\n", m_className);
    m_info.reset();
    return E_FAIL;
  }
  std::wstring problem;
  if (!CheckDescription(*m_info, m_withMenus, problem)) {
    LogMsgW(L"%s::Initialize - invalid authoring info: %s\n", m_className, problem.c_str());
    m_info.reset();
    return E_FAIL;
  }
  return 0;
}
