/*
 * Turns each added video into a menu button, and for a top-level page also into a child page with
 * a first chapter button. OnAssetAdded picks the page, then AddClipButton makes the button and
 * calls itself once for the child page. A chapter button takes its picture and play position from
 * a seek in the video, a clip button from the video's stored thumbnail. The caller arranges the
 * buttons, except on a page that AddClipButton itself had to add.
 */
#include "NewClipButtonListener.h"

#include "AVSeek.h"
#include "DibBitmap.h"
#include "MediaAsset.h"
#include "VideoAsset.h"
#include "Nollex.h"
#include "ProjectProperties.h"

void CNewClipButtonListener::OnAssetAdded(CMediaAsset* asset) {
  if (!asset || asset->GetType() != kAssetTypeVideo) return;
  CProjectProperties& project = CProjectProperties::Instance();
  CMenuCollection& menus = project.Menus();
  CMenuPage* target = project.GetMenu(project.GetCurrentMenu());
  if (!target) target = menus.GetFirstMenu();
  // Clip buttons belong on top-level pages, so a current child page stands for its parent.
  if (target && target->IsChild()) target = target->parent;
  if (!target) return;
  // AddClipButton makes the same test, but it is done here first so that target is the page that
  // really receives the button; the arranging and page switch below depend on that.
  if (target->buttons.Count() >= kClipsPerPage) {
    target = menus.AddPageAfter(target);
    if (!target) return;
  }
  SIZE frame = project.GetMenuFrameSize();
  SIZE item = project.GetClipItemSize();
  RECT frameRect = {0, 0, frame.cx, frame.cy};
  RECT buttonRect = {20, 20, 20 + item.cx, 20 + item.cy};
  AddClipButton(target, static_cast<CVideoAsset*>(asset), buttonRect, frameRect);
  target->buttons.ArrangeButtons();
  project.SetCurrentMenu(target->Id());
}

CMenuButton* CNewClipButtonListener::AddClipButton(CMenuPage* page, CVideoAsset* asset, const RECT& buttonRect,
                                                   const RECT& frameRect) {
  if (!page || !asset) return nullptr;
  CProjectProperties& project = CProjectProperties::Instance();
  CMenuCollection& menus = project.Menus();
  CMenuPage* madePage = nullptr;
  if (!page->IsChild() && page->buttons.Count() >= kClipsPerPage) {
    madePage = menus.AddPageAfter(page);
    if (!madePage) return nullptr;
    page = madePage;
  }
  // A full child page gets no successor, unlike a top-level page, so the button is refused before
  // anything is made.
  if (page->IsChild() && page->buttons.Count() >= size_t(CMenuButtonList::kMaxArrangedButtons)) {
    LogMsgW(L"CNewClipButtonListener::AddClipButton - page %d holds %d chapter buttons, no room below them\n",
            int(page->Id()), int(page->buttons.Count()));
    return nullptr;
  }

  MediaPosition start(0, -1);
  const MediaPosition duration = asset->GetDuration();
  // Each further chapter starts a twelfth of the clip after the last one: with a duration of 1200,
  // a last position of 300 gives 400, while 1100 gives 1200, which is the end and goes back to 0.
  // This is read before NewButton, so the new button cannot count as the last.
  if (page->IsChild() && !page->buttons.Empty()) {
    MediaPosition last = page->buttons.GetLastPlayPos();
    int64_t step = duration.HasTime() && duration.time > 0 ? duration.time / 12 : 0;
    start = MediaPosition(last.time + step, last.frame);
    if (!duration.HasTime() || start.time >= duration.time) start.time = 0;
  }

  CMenuButton* button = page->buttons.NewButton(asset->GetId());
  if (!button) return nullptr;
  page->buttons.SelectButton(button->Id());

  std::unique_ptr<CDibBitmap> thumbnail;
  if (page->IsChild()) {
    CAVSeek* seek = project.Media().GetAVSeek(asset->GetPath().c_str());
    if (seek && seek->Seek(start, CAVSeek::kSeekAccurate)) {
      thumbnail = seek->GetFrameDib();
      // The seek may land beside the position asked for; taking over the reached one keeps
      // picture, play position and caption together.
      start = seek->GetCurrentPosition();
    }
    if (!thumbnail && asset->GetPicture()) thumbnail = asset->GetPicture()->Clone();
    if (thumbnail) {
      AspectPair aspect = asset->GetDisplayAspect();
      thumbnail->SetDisplayAspect(aspect.width, aspect.height);
    }
    button->thumbPos = start;
    button->playPos = start;
    button->caption.text = FormatPlayTime(start.time);
  } else {
    if (asset->GetPicture()) thumbnail = asset->GetPicture()->Clone();
    button->thumbPos = asset->GetThumbnailPosition();
    // Without a child page the clip button is still kept, only its refMenu is not set.
    CMenuPage* child = project.AddMenu(page, asset->GetId());
    if (child) {
      button->refMenu = child->Id();
      RECT childRect = {frameRect.left + 20, frameRect.top + 20,
                        frameRect.left + 20 + (buttonRect.right - buttonRect.left),
                        frameRect.top + 20 + (buttonRect.bottom - buttonRect.top)};
      // The child page takes the chapter branch, so the recursion ends after this one level.
      AddClipButton(child, asset, childRect, frameRect);
      child->buttons.ArrangeButtons();
    }
    button->useTimeAsCaption = false;
    button->caption.text = asset->GetName();
  }

  button->SetPixelRect(frameRect, buttonRect);
  button->SetThumbnail(std::move(thumbnail));
  if (page->Id() == project.GetCurrentMenu()) project.MenuContentChanged().Fire();
  if (madePage) {
    madePage->buttons.ArrangeButtons();
    project.SetCurrentMenu(madePage->Id());
  }
  return button;
}
