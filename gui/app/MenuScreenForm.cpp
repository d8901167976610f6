/*
 * Carries out the command buttons beside the menu picture. A click or popup choice arrives as a
 * command; the handler looks up the shown page and its selected button afresh, since neither is
 * kept between calls, and then selects another button, changes the project's current menu or opens
 * a dialog. The enable states are worked out from the same project data at start, on project
 * events and on idle turns, so they need no bookkeeping in the handlers. Listeners added when the
 * form starts are taken off again when its window is destroyed.
 */
#include "MenuScreenForm.h"

#include <algorithm>
#include <vector>

#include "DibBitmap.h"
#include "MenuDialogs.h"
#include "MenuEdits.h"
#include "MenuPage.h"
#include "Nollex.h"
#include "ProjectProperties.h"
#include "UIResManualCtrl.h"

namespace {

constexpr const wchar_t* kActionCaption = L"Action information";

// A link holds a button number, and a button linked to itself has no neighbour that way: for
// button 3, a link of 3 gives false and a link of 5 gives true.
bool LinksElsewhere(const CMenuButton& button, int32_t link) { return link != button.Number(); }

}  // namespace

CMenuScreenForm::CMenuScreenForm(CProjectProperties& project) : project_(project) {}

// The window is destroyed before the screen object is released, so messages sent during
// destruction still find the object.
CMenuScreenForm::~CMenuScreenForm() {
  Destroy();
  screen_.reset();
}

HWND CMenuScreenForm::CreateUIControl(HWND parent, const UIResManualCtrl& record) {
  if (record.id != int32_t(kScreen)) return nullptr;
  auto screen = std::make_unique<CMenuScreenCtrl>();
  // The screen becomes a member only once its panel exists; on failure the local pointer frees it
  // and screen_ stays as it was.
  if (!screen->CreatePanel(parent, record.rect, UINT(record.id))) {
    LogMsgW(L"CMenuScreenForm::CreateUIControl - failed to create panel control %d\n", int(record.id));
    return nullptr;
  }
  screen_ = std::move(screen);
  return screen_->Handle();
}

// ---- enable states ------------------------------------------------------------------

CMenuScreenForm::EnableStates CMenuScreenForm::ComputeEnableStates(CProjectProperties& project) {
  EnableStates states = {{{kUp, false},
                          {kDown, false},
                          {kLeft, false},
                          {kRight, false},
                          {kArrange, false},
                          {kAction, false},
                          {kDvdMenu, false},
                          {kBackground, false},
                          {kButtonOptions, false},
                          {kChapters, false},
                          {kDefaultStyle, false}}};
  // With menus not shown, the all-false table goes back as it is, which is why every command must
  // be listed in it.
  if (!CMenuScreenCtrl::MenusShown(project)) return states;
  const CMenuPage* page = CMenuScreenCtrl::ShownPage(project);
  const CMenuButton* button = page ? page->buttons.FindButton(page->buttons.selected) : nullptr;
  for (auto& state : states) {
    switch (state.first) {
      case kUp: state.second = button && LinksElsewhere(*button, button->up); break;
      case kDown: state.second = button && LinksElsewhere(*button, button->down); break;
      // Same rule as Sideways: with button 1 linked to itself, the command stays enabled as long
      // as the page has a neighbour on that side. A non-null button implies a non-null page, so
      // reading page->left here needs no further test.
      case kLeft: state.second = button && (LinksElsewhere(*button, button->left) || page->left); break;
      case kRight: state.second = button && (LinksElsewhere(*button, button->right) || page->right); break;
      case kAction:
      case kButtonOptions: state.second = button != nullptr; break;
      case kChapters: state.second = page && page->IsChild(); break;
      // These are enabled even when the project has no page to show, so their handlers must cope
      // with that themselves.
      default: state.second = true; break;  // arrange, DVD menu, background, default style
    }
  }
  return states;
}

// Runs on every idle turn, so the states are applied without force here, unlike the first time in
// OnInit.
void CMenuScreenForm::UpdateStates() {
  for (const auto& state : ComputeEnableStates(project_)) updateMap_.SetEnabled(state.first, state.second);
  updateMap_.Apply();
}

BOOL CMenuScreenForm::OnIdle() {
  UpdateStates();
  return TRUE;
}

// ---- life ---------------------------------------------------------------------------

LRESULT CMenuScreenForm::OnInit(UINT, WPARAM, LPARAM, bool&) {
  // Failing here comes before any registration, so subscribed_ and loop_ still tell OnDestroy that
  // there is nothing to remove.
  if (!updateMap_.TakeChildWindows(*this)) return -1;
  project_.ProjectReset().Add(this, &CMenuScreenForm::OnProjectChanged);
  project_.CurrentTemplateChanged().Add(this, &CMenuScreenForm::OnTemplateChanged);
  subscribed_ = true;
  for (const auto& state : ComputeEnableStates(project_)) updateMap_.SetEnabled(state.first, state.second);
  // Forced, so that each button starts from the computed state whatever its window showed before.
  updateMap_.Apply(true);
  loop_ = &UIMessageLoop::Current();
  loop_->AddIdleHandler(this);
  return 0;
}

LRESULT CMenuScreenForm::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
  // The handler is removed from the loop remembered at init, the one that holds the pointer to
  // this form.
  if (loop_) loop_->RemoveIdleHandler(this);
  loop_ = nullptr;
  if (subscribed_) {
    project_.ProjectReset().Remove(this, &CMenuScreenForm::OnProjectChanged);
    project_.CurrentTemplateChanged().Remove(this, &CMenuScreenForm::OnTemplateChanged);
    subscribed_ = false;
  }
  // Left unhandled so that the chained skin and base form maps see the message too.
  handled = false;
  return 0;
}

// ---- commands -----------------------------------------------------------------------

bool CMenuScreenForm::Selection(CMenuPage*& page, CMenuButton*& button) const {
  // Both outputs are set in every case. True promises only a page: the button may still be null,
  // so handlers that need one test it separately.
  page = CMenuScreenCtrl::MenusShown(project_) ? CMenuScreenCtrl::ShownPage(project_) : nullptr;
  button = page ? page->buttons.FindButton(page->buttons.selected) : nullptr;
  return page != nullptr;
}

// Links hold navigation numbers while the selection is kept by id, so the number is translated
// first. A number that no button on the page has leaves the selection alone and fires no event.
void CMenuScreenForm::SelectByNumber(CMenuPage& page, int32_t number) {
  const CMenuButton* target = page.buttons.FindButtonByNumber(number);
  if (!target) return;
  page.buttons.SelectButton(target->Id());
  project_.MenuContentChanged().Fire();
}

// Null is accepted and ignored, so callers can pass a neighbour or fallback page without checking
// that it exists.
void CMenuScreenForm::ShowPage(const CMenuPage* page) {
  if (page) project_.SetCurrentMenu(page->Id());
}

LRESULT CMenuScreenForm::OnUp(WORD, WORD, HWND, bool&) {
  CMenuPage* page;
  CMenuButton* button;
  // Up and down stay within the page: a self-link does nothing here, whereas Sideways goes on to
  // the neighbour page.
  if (Selection(page, button) && button && LinksElsewhere(*button, button->up)) SelectByNumber(*page, button->up);
  return 0;
}

LRESULT CMenuScreenForm::OnDown(WORD, WORD, HWND, bool&) {
  CMenuPage* page;
  CMenuButton* button;
  if (Selection(page, button) && button && LinksElsewhere(*button, button->down)) SelectByNumber(*page, button->down);
  return 0;
}

void CMenuScreenForm::Sideways(bool toRight) {
  CMenuPage* page;
  CMenuButton* button;
  if (!Selection(page, button) || !button) return;
  const int32_t link = toRight ? button->right : button->left;
  // With button 4, a right link of 5 selects button 5, and a right link of 4 shows the page to the
  // right. A link to a number the page lacks does nothing; the neighbour page is not tried in that
  // case.
  if (LinksElsewhere(*button, link)) SelectByNumber(*page, link);
  else ShowPage(toRight ? page->right : page->left);
}

LRESULT CMenuScreenForm::OnLeft(WORD, WORD, HWND, bool&) {
  Sideways(false);
  return 0;
}

LRESULT CMenuScreenForm::OnRight(WORD, WORD, HWND, bool&) {
  Sideways(true);
  return 0;
}

LRESULT CMenuScreenForm::OnArrange(WORD, WORD, HWND, bool&) {
  CMenuPage* page;
  CMenuButton* button;
  if (!Selection(page, button)) return 0;
  // The project is marked as edited only when ArrangeButtons returns true, but the content event
  // fires either way.
  if (page->buttons.ArrangeButtons()) MarkMenuEdited(project_);
  project_.MenuContentChanged().Fire();
  return 0;
}

std::wstring CMenuScreenForm::ActionText(CProjectProperties& project, const CMenuButton& button) {
  const CMediaAsset* clip = project.GetAsset(button.refAsset);
  // A button whose clip cannot be found still gets a text, with an empty path between the quotes.
  const std::wstring path = clip ? clip->GetPath() : std::wstring();
  // An unset position plays from the start, as the disc does.
  const int64_t start = button.playPos.HasTime() && button.playPos.time > 0 ? button.playPos.time : 0;
  // The fixed wording takes 34 characters, so 64 extra leave 29 for the time and one for the
  // terminator. _snwprintf writes no terminator when it fills its limit, hence the limit of one
  // less than the buffer and the zero set at the end.
  std::vector<wchar_t> text(path.size() + 64);
  _snwprintf(text.data(), text.size() - 1, L"Start playing '%s' from '%s' position.", path.c_str(),
             FormatPlayTime(start).c_str());
  text.back() = 0;
  return text.data();
}

LRESULT CMenuScreenForm::OnAction(WORD, WORD, HWND, bool&) {
  CMenuPage* page;
  CMenuButton* button;
  if (!Selection(page, button) || !button) return 0;
  // A refMenu of -1 means the button leads to no menu, and only then is the clip text shown.
  // Otherwise the command follows the button to its page, or to the root page when that id is not
  // found.
  if (button->refMenu != -1) {
    ShowPage(CMenuScreenCtrl::PageOrRoot(project_, button->refMenu));
    return 0;
  }
  project_.ShowMessage(hwnd_, ActionText(project_, *button), kActionCaption, MB_OK | MB_ICONINFORMATION);
  return 0;
}

LRESULT CMenuScreenForm::OnDvdMenu(WORD, WORD, HWND, bool&) {
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kDvdMenuResource));
  if (!menu) {
    LogMsgW(L"CMenuScreenForm::OnDvdMenu - failed to load menu %d, err: %d\n", int(kDvdMenuResource),
            int(GetLastError()));
    return 0;
  }
  HMENU popup = GetSubMenu(menu, 0);
  HWND anchor = GetControlWnd(kDvdMenu);
  RECT at = {0, 0, 0, 0};
  if (anchor) GetWindowRect(anchor, &at);
  POINT p = {at.left, at.bottom};
  // The button's lower-left corner can lie off every monitor when the window is partly outside the
  // screen. It is then pulled into the nearest work area, whose right and bottom edges are
  // exclusive: with an area of 1920 x 1040 at the origin, (-30, 1100) becomes (0, 1039).
  if (!MonitorFromPoint(p, MONITOR_DEFAULTTONULL)) {
    MONITORINFO info = {sizeof(info)};
    if (GetMonitorInfoW(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &info)) {
      p.x = std::max(info.rcWork.left, std::min(p.x, info.rcWork.right - 1));
      p.y = std::max(info.rcWork.top, std::min(p.y, info.rcWork.bottom - 1));
    }
  }
  if (popup) {
    EnableMenuItem(popup, kTitleMenu, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(popup, kRootMenu, MF_BYCOMMAND | MF_ENABLED);
    // This form's message map has no handlers for these four commands.
    for (UINT grayed : {kSubtitlesMenu, kAudioMenu, kAngleMenu, kChaptersMenu})
      EnableMenuItem(popup, grayed, MF_BYCOMMAND | MF_GRAYED);
    // The form is the popup's owner, so a choice reaches OnTitleMenu or OnRootMenu through the
    // message map.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, p.x, p.y, 0, hwnd_, nullptr);
  }
  // Destroying the loaded menu also destroys its submenu, so this must wait until tracking has
  // ended.
  DestroyMenu(menu);
  return 0;
}

LRESULT CMenuScreenForm::OnTitleMenu(WORD, WORD, HWND, bool&) {
  const CMenuPage* root = project_.Menus().GetFirstMenu();
  // Nothing is set when the first page is already the current menu.
  if (root && root->Id() != project_.GetCurrentMenu()) ShowPage(root);
  return 0;
}

LRESULT CMenuScreenForm::OnRootMenu(WORD, WORD, HWND, bool&) {
  CMenuPage* page;
  CMenuButton* button;
  // Goes up one level, to the direct parent; a page without a parent stays shown.
  if (Selection(page, button) && page->parent) ShowPage(page->parent);
  return 0;
}

HWND CMenuScreenForm::DialogOwner() const { return CMenuScreenCtrl::TopLevelOf(hwnd_); }

void CMenuScreenForm::RedrawScreen() {
  // screen_ is null until the panel has been made, and stays so if that failed.
  if (screen_) screen_->DropPicture(true);
}

LRESULT CMenuScreenForm::OnBackground(WORD, WORD, HWND, bool&) {
  RunMenuBackgroundDialog(DialogOwner());
  RedrawScreen();
  return 0;
}

LRESULT CMenuScreenForm::OnButtonOptions(WORD, WORD, HWND, bool&) {
  CMenuPage* page;
  CMenuButton* button;
  if (!Selection(page, button) || !button) return 0;
  // ApplyButtonOptions redraws the picture itself, so RedrawScreen is not needed; any result but
  // OK leaves the screen alone.
  if (RunButtonOptionsDialog(DialogOwner(), *button) == IDOK && screen_) screen_->ApplyButtonOptions(*button);
  return 0;
}

LRESULT CMenuScreenForm::OnChapters(WORD, WORD, HWND, bool&) {
  CMenuPage* page;
  CMenuButton* button;
  if (!Selection(page, button) || !page->IsChild()) return 0;
  std::vector<ClipButtonEdit> edits;
  // The edits reach the project only when the dialog returns true, while the redraw below happens
  // in both cases.
  if (RunChapterListDialog(DialogOwner(), *page, edits)) project_.AddClipButtons(page, edits);
  RedrawScreen();
  return 0;
}

LRESULT CMenuScreenForm::OnDefaultStyle(WORD, WORD, HWND, bool&) {
  RunDefaultStyleDialog(DialogOwner());
  RedrawScreen();
  return 0;
}
