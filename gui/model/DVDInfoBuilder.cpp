/*
 * Copies the project's clips, menu pages and buttons into the inherited description and turns that
 * into XML. Build sets the general fields, then fills clips, menus and splash sound, and writes
 * the text last because it covers all of them. Each page passes through FillMenu, which draws its
 * picture to a temporary file, and FillButtonGroups, which places its buttons once per display
 * mode. The picture paths gather in tempFiles_ until DeleteTempFiles or Reset empties it.
 */
#include "DVDInfoBuilder.h"

#include <vector>

#include "DibBitmap.h"
#include "MenuButton.h"
#include "MenuButtonList.h"
#include "MenuCollection.h"
#include "MenuPage.h"
#include "Nollex.h"
#include "ProjectProperties.h"
#include "VideoAsset.h"

namespace {

constexpr uint32_t kModeNormal = 0;
constexpr uint32_t kModeWidescreen = 1;
constexpr uint32_t kModeLetterbox = 2;
constexpr uint32_t kClipAspect4x3 = 2;
constexpr uint32_t kClipAspect16x9 = 3;

// -1 stands for "no page", the same mark that a button's refMenu uses.
int32_t IdOf(const CMenuPage* page) { return page ? page->Id() : -1; }

}  // namespace

CDVDInfoBuilder::CDVDInfoBuilder(CProjectProperties& project) : project_(project) {}

std::wstring CDVDInfoBuilder::DefaultSound() const {
  // The parts are joined as they stand, so the program folder has to end in a backslash.
  return project_.GetProgramFolder() + kDefaultSound;
}

void CDVDInfoBuilder::Reset() {
  // Once the paths are dropped, DeleteTempFiles can no longer find the pictures, so it has to be
  // called before this when they should go.
  tempFiles_.clear();
  CDVDInfo::Reset();
}

void CDVDInfoBuilder::DeleteTempFiles() {
  for (const std::wstring& path : tempFiles_) DeleteFileW(path.c_str());
  tempFiles_.clear();
}

// The clip and menu steps append to their lists, so Reset belongs between two builds; otherwise
// the second would list its clips and menus after the first's.
void CDVDInfoBuilder::Build() {
  general.tvType = uint32_t(project_.GetTvType());
  general.videoSystem = uint32_t(project_.GetVideoSystem());
  general.tmpFolder = project_.GetTempFolder();
  FillClipList();
  FillMenuList();
  SetSplashAudio();
  std::wstring text;
  // A new string is made rather than the old one changed, so whoever still holds the text of an
  // earlier build keeps it intact.
  if (SaveToXML(text)) xmlText_ = std::make_shared<const std::wstring>(std::move(text));
}

void CDVDInfoBuilder::FillClipList() {
  std::list<int32_t> order;
  project_.GetAssetsOrder(order);
  for (int32_t id : order) {
    const CVideoAsset* video = project_.GetVideoAsset(id);
    // An id of the order without a video asset is passed over, so the clip list can be shorter
    // than the order.
    if (!video) continue;
    CDVDClipInfo clip(id);
    clip.clipPath = video->GetPath();
    clip.codecName = video->GetVideoCodecName();
    clip.demuxerName = video->GetDemuxerName();
    clip.videoStream = video->GetVideoStreamIndex();
    clip.audioStream = video->GetAudioStreamIndex();
    AspectPair aspect;
    int left = 0, top = 0, right = 0, bottom = 0;
    video->GetDvdFormat(aspect, project_.GetVideoSystem(), left, top, right, bottom);
    // The pairs are compared part by part, not as ratios: 8:6 would not count as 4:3. Whatever is
    // not exactly 4:3 is written as 16:9, with a log line if it is not 16:9 either.
    if (aspect == AspectPair(4, 3)) {
      clip.aspect = kClipAspect4x3;
    } else {
      if (aspect != AspectPair(16, 9)) LogMsgW(L"CDVDInfoBuilder::FillClipList - unknown aspect for DVD\n");
      clip.aspect = kClipAspect16x9;
    }
    clip.lbTop = top;
    clip.lbBottom = bottom;
    clip.lbLeft = left;
    clip.lbRight = right;
    clip.interlaced = video->IsInterlaced();
    clip.fieldOrder = video->GetFieldOrder();
    clips.push_back(clip);
  }
}

void CDVDInfoBuilder::FillMenuList() {
  std::vector<int32_t> ids;
  project_.Menus().GetMenuIds(ids);
  for (int32_t id : ids) {
    CMenuPage* page = project_.GetMenu(id);
    if (!page) continue;
    CDVDMenuInfo menu(id);
    FillMenu(*page, menu);
    menus.push_back(menu);
  }
}

void CDVDInfoBuilder::FillMenu(CMenuPage& page, CDVDMenuInfo& menu) {
  menu.parentId = IdOf(page.parent);
  menu.leftId = IdOf(page.left);
  menu.rightId = IdOf(page.right);
  menu.hltColor = page.buttons.selectionColor;
  menu.actColor = page.buttons.activationColor;
  menu.refClipId = page.refAsset;
  bool pageNumber = project_.Menus().ShowsPageNumber(page);

  std::wstring path;
  if (project_.GetTempFilePath(path)) {
    // Noted before the drawing starts, so the file is deleted later even when rendering or saving
    // fails.
    tempFiles_.push_back(path);
    SIZE size = project_.GetDisplaySize();
    CDibBitmap picture;
    if (picture.Create(size.cx, size.cy, 24)) {
      page.Render(picture, false, pageNumber);
      // Set only after a successful save; an empty path thus marks the failure logged below, and
      // the menu stays in the description without a picture.
      if (picture.SaveToFile(path.c_str(), true)) menu.backImage = path;
    }
    if (menu.backImage.empty())
      LogMsgW(L"CDVDInfoBuilder::FillMenu - page %d could not be drawn into '%s'\n", int(page.Id()), path.c_str());
  }
  menu.backSound = DefaultSound();
  FillButtonGroups(page.buttons, menu);
}

void CDVDInfoBuilder::FillButtonGroups(const CMenuButtonList& buttons, CDVDMenuInfo& menu) {
  std::vector<int32_t> ids;
  buttons.GetButtonIds(ids);
  std::vector<CDVDButtonGroup> groups;
  // Runs parallel to groups: frames[g] is the area in which the buttons of groups[g] are placed,
  // so both must grow together.
  std::vector<RECT> frames;
  RECT frame, letterbox;
  project_.GetFrameRect(frame);
  project_.GetLetterboxRect(letterbox);
  int32_t tvType = project_.GetTvType();
  if (tvType == kTvType4x3) {
    groups.emplace_back(kModeNormal);
    frames.push_back(frame);
  } else if (tvType == kTvType16x9) {
    groups.emplace_back(kModeWidescreen);
    frames.push_back(frame);
    groups.emplace_back(kModeLetterbox);
    frames.push_back(letterbox);
  } else {
    // No group exists in this case, so the menu ends up without buttons.
    LogMsgW(L"CDVDInfoBuilder::FillButtonGroups - unknown aspect of TV (%d)\n", int(tvType));
  }
  for (int32_t id : ids) {
    const CMenuButton* button = buttons.FindButton(id);
    if (!button) continue;
    // A 16:9 project gives each button two entries with the same number and actions; only the
    // rectangle differs, as it is computed from the group's own frame.
    for (size_t g = 0; g < groups.size(); ++g) {
      CDVDButtonInfo info(button->Number());
      RECT highlight;
      button->GetHighlightRect(frames[g], highlight);
      RECT even = EvenRect(highlight);
      info.x0 = even.left;
      info.y0 = even.top;
      info.x1 = even.right;
      info.y1 = even.bottom;
      ConvertButton(*button, info.navigation);
      groups[g].buttons.push_back(info);
    }
  }
  for (const CDVDButtonGroup& group : groups) menu.groups.push_back(group);
}

void CDVDInfoBuilder::ConvertButton(const CMenuButton& button, CDVDNavigation& navigation) {
  CDVDNavigation converted;
  converted.autoAction = false;
  // A menu target wins: the clip is considered only when refMenu is -1.
  if (button.refMenu != -1) {
    converted.enter.AddShowMenu(button.refMenu, -1);
  } else {
    // A button without a play position plays its clip from the start.
    int64_t start = button.playPos.HasTime() && button.playPos.time > 0 ? button.playPos.time : 0;
    converted.enter.AddPlayClip(button.refAsset, start);
  }
  converted.up.AddMoveCursor(button.up);
  converted.down.AddMoveCursor(button.down);
  converted.left.AddMoveCursor(button.left);
  converted.right.AddMoveCursor(button.right);
  // Assigned whole at the end, so nothing the caller's object held before survives among the
  // actions.
  navigation = converted;
}

void CDVDInfoBuilder::SetSplashAudio() {
  GetSplash(true)->audioPath = DefaultSound();
}
