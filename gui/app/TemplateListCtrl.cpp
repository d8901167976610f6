/*
 * Shows the project's templates as a strip of pictures and keeps its selection in step with the
 * project's current template. OnCreated subscribes and fills the strip, and OnDestroy
 * unsubscribes. Selection runs both ways: a click selects and then notifies, while a change in the
 * project selects without notifying. The notifying_ flag keeps the first from coming back as the
 * second.
 */
#include "TemplateListCtrl.h"

#include "DibBitmap.h"
#include "GdiOwners.h"
#include "MenuTemplate.h"
#include "ProjectProperties.h"

CTemplateListCtrl::CTemplateListCtrl(CProjectProperties& project) : project_(project) {}

CTemplateListCtrl::~CTemplateListCtrl() { Destroy(); }

int32_t CTemplateListCtrl::GetSelectedTemplate() const {
  const int selected = GetSelectedIndex();
  // The upper check matters because SelectTemplateItem uses the item count as an index for no
  // selection.
  return selected >= 0 && selected < GetItemCount() ? ItemAt(selected).id : -1;
}

void CTemplateListCtrl::OnCreated() {
  project_.TemplateAdded().Add(this, &CTemplateListCtrl::OnTemplateAdded);
  project_.CurrentTemplateChanged().Add(this, &CTemplateListCtrl::OnTemplateChanged);
  project_.ProjectReset().Add(this, &CTemplateListCtrl::OnProjectReset);
  subscribed_ = true;
  // Templates are added at start-up, after the strip exists; a strip made later still
  // shows those the project already has.
  for (const auto& known : project_.Templates()) AddTemplateItem(*known);
  if (!project_.Templates().empty()) SelectTemplateItem(project_.GetCurrentTemplate());
}

LRESULT CTemplateListCtrl::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
  if (subscribed_) {
    project_.TemplateAdded().Remove(this, &CTemplateListCtrl::OnTemplateAdded);
    project_.CurrentTemplateChanged().Remove(this, &CTemplateListCtrl::OnTemplateChanged);
    project_.ProjectReset().Remove(this, &CTemplateListCtrl::OnProjectReset);
    subscribed_ = false;
  }
  // Left unhandled so that the message still reaches the other handlers.
  handled = false;
  return 0;
}

void CTemplateListCtrl::OnLayoutChanged() {
  // The pictures are drawn at the layout's picture size, so a new layout needs each one made
  // again.
  for (Item& item : Items()) item.picture.Reset(MakePicture(item.id));
  UpdateTotalWidth();
}

HBITMAP CTemplateListCtrl::MakePicture(int32_t templateId) const {
  const CMenuTemplate* source = project_.GetTemplate(templateId);
  const ItemListLayout& l = Layout();
  if (!source || !l.Valid()) return nullptr;
  std::unique_ptr<CDibBitmap> thumbnail = source->GetThumbnail();
  if (!thumbnail || thumbnail->Empty()) return nullptr;
  // The owner frees the bitmap on an early return; Release hands it to the caller at the end.
  ui::GdiObject<HBITMAP> picture(CreatePictureBitmap());
  if (!picture) return nullptr;
  ui::ScreenDc screen;
  ui::MemoryDc memory(screen.Get());
  memory.Select(picture.Get());
  SetStretchBltMode(memory.Get(), HALFTONE);
  // Windows requires the brush origin to be set again after HALFTONE is chosen, or brushes may be
  // misaligned.
  SetBrushOrgEx(memory.Get(), 0, 0, nullptr);
  thumbnail->StretchDraw(memory.Get(), RECT{0, 0, l.pictureWidth, l.pictureHeight}, SRCCOPY);
  // The bitmap has to leave the memory context before it is handed out, as a bitmap can be
  // selected into only one context at a time.
  memory.Restore();
  return picture.Release();
}

void CTemplateListCtrl::AddTemplateItem(const CMenuTemplate& added) {
  AppendItem(MakePicture(added.GetId()), added.GetId(), added.GetName(), added.GetId());
  UpdateTotalWidth();
  NotifyScroll();
  Invalidate();
}

void CTemplateListCtrl::OnTemplateAdded(CMenuTemplate* added) {
  if (added) AddTemplateItem(*added);
}

void CTemplateListCtrl::SelectTemplateItem(int32_t id) {
  const int index = FindItem(id);
  // An unknown id selects the index past the last item, which GetSelectedTemplate reports as -1.
  SetSelectedRaw(index >= 0 ? index : GetItemCount());
}

void CTemplateListCtrl::OnTemplateChanged(int32_t id) {
  // A click has already set the selection and repaints by itself, so the change it causes is
  // ignored here.
  if (notifying_) return;
  SelectTemplateItem(id);
  if (hwnd_) {
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
  }
}

void CTemplateListCtrl::OnProjectReset() {
  const int index = FindItem(project_.GetCurrentTemplate());
  // When the current template has no item, the old selection stays; OnTemplateChanged would clear
  // it.
  if (index < 0) return;
  SetSelectedRaw(index);
  Invalidate();
}

LRESULT CTemplateListCtrl::OnButtonDown(UINT, WPARAM, LPARAM lParam, bool&) {
  // The cast to short keeps the sign, since x can be negative when the mouse is captured or on
  // another monitor.
  const int x = short(LOWORD(lParam));
  const int hit = HitTestAt(GetScrollPosition(), x, Layout().pitch, GetItemCount());
  if (hit < 0 || hit == GetSelectedIndex()) return 0;
  // The selection is set before the notification, so that a receiver asking for the selected
  // template gets the new one.
  SetSelectedRaw(hit);
  notifying_ = true;
  NotifySelection();
  notifying_ = false;
  Invalidate();
  return 0;
}
