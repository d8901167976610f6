/*
 * Holds the state of the open project and carries out the changes to it. A typical change updates
 * the members first, then fires the matching event, so that a handler reading back through the
 * project sees the new value; changes to what is saved also set modified_. The clip order is a
 * list of ids resolved through media_ at each use, and an id without a video asset is passed over
 * in the size estimate. Loading checks the document, resets the project and then fills it, while
 * saving clears modified_ only once the file is written.
 */
#include "ProjectProperties.h"

#include <shlobj.h>

#include <algorithm>
#include <cwctype>

#include "MediaAsset.h"
#include "VideoAsset.h"
#include "MenuStyle.h"
#include "MenuTemplate.h"
#include "Nollex.h"
#include "ProjectPrompt.h"
#include "UIResManager.h"
#include "XmlFile.h"

CProjectProperties* CProjectProperties::current_ = nullptr;

namespace {

// UI strings of the skin that the project shows.
constexpr int kErrorCaption = 14;
constexpr int kFileNotAdded = 15;
constexpr int kQuestionCaption = 39;
constexpr int kSaveChangesQuestion = 68;

// Text of white space alone ends with first equal to last and gives an empty string.
std::wstring Trim(const std::wstring& text) {
  size_t first = 0, last = text.size();
  while (first < last && std::iswspace(text[first])) ++first;
  while (last > first && std::iswspace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::wstring FileNamePart(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The system's folder answers through a buffer that may be too small: grow it and ask
// again, at most five times. Returns the length taken, 0 on failure (error kept).
template <class Ask>
std::wstring AskGrowing(DWORD& n, Ask ask, DWORD& error) {
  // The buffer is two characters larger than the size the call is told. With n = 256 the call gets
  // 254; if it answers that 300 are needed, n becomes 304 and the next call gets 302, which is
  // enough. n is the caller's variable, so a later call starts from the size reached here.
  error = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::vector<wchar_t> buffer(n);
    n -= 2;
    DWORD length = ask(buffer.data(), n);
    if (length == 0) {
      error = GetLastError();
      return std::wstring();
    }
    // Both system calls used here answer with the size they need when the buffer is too small, so
    // only a length below n means that the text was written.
    if (length < n) return std::wstring(buffer.data(), length);
    n = length + 4;
  }
  // Five tries without a fit give an empty string with error 0, which the callers do not log.
  return std::wstring();
}

}  // namespace

CProjectProperties::CProjectProperties() : previous_(current_) {
  current_ = this;
  // menus_ is already built here, and its root page is the first current page. The frame starts as
  // the display size of the default settings, 854 x 480.
  currentMenu_ = menus_.RootId();
  menuFrameSize_ = GetDisplaySize();
}

CProjectProperties::~CProjectProperties() {
  // The templates are destroyed while current_ and the other members are still in place.
  // Afterwards current_ falls back to the project that was current before this one, if this one
  // still is.
  templates_.clear();
  if (mutex_) CloseHandle(mutex_);
  if (current_ == this) current_ = previous_;
}

void CProjectProperties::Initialize() {
  InitTempFolder();
  InitProgramFolder();
  InitDvdFolder();
  // Needs programFolder_, which InitProgramFolder has just set. The result is ignored, so start-up
  // goes on without a configuration file.
  LoadConfig();
  // Kept open, unowned, for the life of the process; nothing tests it.
  if (!mutex_) mutex_ = CreateMutexW(nullptr, FALSE, kMutexName);
}

// ---- look-ups ----

CMediaAsset* CProjectProperties::GetAsset(int32_t id) const {
  return media_.Lookup(id);
}

CVideoAsset* CProjectProperties::GetVideoAsset(int32_t id) const {
  CMediaAsset* asset = media_.Lookup(id);
  // The type is tested before the cast, so an id of a picture gives null just as an unknown id
  // does.
  return asset && asset->GetType() == kAssetTypeVideo ? static_cast<CVideoAsset*>(asset) : nullptr;
}

CMenuTemplate* CProjectProperties::GetTemplate(int32_t id) const {
  for (const auto& t : templates_)
    if (t->GetId() == id) return t.get();
  return nullptr;
}

void CProjectProperties::GetDisplaySize(SIZE& out) const {
  // Sizes in square pixels: 576 lines give 768 at 4:3 and 1024 at 16:9, 480 lines give 854 at
  // 16:9, and NTSC 4:3 keeps the width of 720 with 540 lines. An unknown code leaves 0 x 0.
  out = {0, 0};
  if (videoSystem_ == kVideoSystemPal && tvType_ == kTvType4x3) out = {768, 576};
  if (videoSystem_ == kVideoSystemPal && tvType_ == kTvType16x9) out = {1024, 576};
  if (videoSystem_ == kVideoSystemNtsc && tvType_ == kTvType4x3) out = {720, 540};
  if (videoSystem_ == kVideoSystemNtsc && tvType_ == kTvType16x9) out = {854, 480};
}

SIZE CProjectProperties::GetDisplaySize() const {
  SIZE size;
  GetDisplaySize(size);
  return size;
}

void CProjectProperties::GetFrameRect(RECT& out) const {
  // The stored frame depends on the video system alone; the TV type changes only how wide it is
  // shown.
  out = {0, 0, 0, 0};
  if (videoSystem_ == kVideoSystemPal) out = {0, 0, 720, 576};
  if (videoSystem_ == kVideoSystemNtsc) out = {0, 0, 720, 480};
}

void CProjectProperties::GetLetterboxRect(RECT& out) const {
  // The band a 16:9 picture fills in a 4:3 frame, three quarters of the height and centred: for
  // PAL 576 x 3/4 = 432 lines, leaving 72 above and 72 below.
  out = {0, 0, 0, 0};
  if (videoSystem_ == kVideoSystemPal) out = {0, 72, 720, 504};
  if (videoSystem_ == kVideoSystemNtsc) out = {0, 60, 720, 420};
}

SIZE CProjectProperties::GetMenuFrameSize() const {
  if (menuFrameSize_.cx > 0 && menuFrameSize_.cy > 0) return menuFrameSize_;
  return GetDisplaySize();
}

SIZE CProjectProperties::ClipItemSizeFor(int clientHeight, int textHeight, int32_t tvType) {
  int picture = clientHeight - textHeight - 16;
  // Multiplying before dividing keeps the precision of whole numbers. A client height of 136 with
  // text of 20 leaves a picture of 100, so the item is 177 x 122 at 16:9 and 133 x 122 at 4:3. Any
  // code other than 4:3 counts as 16:9.
  int width = tvType == kTvType4x3 ? picture * 4 / 3 : picture * 16 / 9;
  return {width, picture + textHeight + 2};
}

// ---- selections and settings ----

void CProjectProperties::SetVideoSystem(int32_t code) {
  // Setting the same code again neither marks the project as modified nor fires the event.
  if (code == videoSystem_) return;
  videoSystem_ = code;
  modified_ = true;
  shutdownPrompt = true;
  videoSystemChanged_.Fire();
}

void CProjectProperties::SetTvType(int32_t code) {
  if (code == tvType_) return;
  tvType_ = code;
  modified_ = true;
  shutdownPrompt = true;
  tvTypeChanged_.Fire();
}

void CProjectProperties::SetCurrentAsset(int32_t id) {
  // The id is not checked, and the event fires even when the selection stays the same. Selections
  // are not counted as changes to the project.
  currentAsset_ = id;
  currentAssetChanged_.Fire(id);
}

void CProjectProperties::SetCurrentStep(int32_t step) {
  currentStep_ = step;
  stepChanged_.Fire();
}

void CProjectProperties::SetCurrentMenu(int32_t id) {
  currentMenu_ = id;
  currentMenuChanged_.Fire();
}

void CProjectProperties::SetCurrentTemplate(int32_t id) {
  currentTemplate_ = id;
  currentTemplateChanged_.Fire(id);
}

void CProjectProperties::SetDvdFolder(const std::wstring& path) {
  modified_ = true;
  // Code that appends a file name relies on the closing backslash: " D:\Out " is stored as
  // "D:\Out\".
  dvdFolder_ = Trim(path);
  if (dvdFolder_.empty() || dvdFolder_.back() != L'\\') dvdFolder_ += L'\\';
}

// ---- assets ----

int32_t CProjectProperties::AddVideoAsset(const wchar_t* path, CMediaAsset** out) {
  if (out) *out = nullptr;
  CMediaAsset* asset = nullptr;
  int32_t result = media_.AddVideoAsset(path, &asset);
  // A result of 0 without an asset is turned into 1, so 0 promises the caller a usable asset.
  if (result != 0 || !asset) return result != 0 ? result : 1;
  if (out) *out = asset;
  // The id joins the order before the event, so a handler that asks for the order finds the new
  // clip in it.
  order_.push_back(asset->GetId());
  assetAdded_.Fire(asset);
  UpdateSizeEstimate();
  modified_ = true;
  shutdownPrompt = true;
  return 0;
}

int32_t CProjectProperties::AddImageAsset(const wchar_t* path, CMediaAsset** out) {
  if (out) *out = nullptr;
  CMediaAsset* asset = nullptr;
  int32_t result = media_.AddImageAsset(path, &asset);
  modified_ = true;
  if (result != 0 || !asset) return result != 0 ? result : 1;
  if (out) *out = asset;
  // Pictures are announced like clips but stay out of order_, so they neither count towards the
  // limit of video files nor enter the size estimate.
  assetAdded_.Fire(asset);
  return 0;
}

void CProjectProperties::AddVideoFiles(const std::vector<std::wstring>& paths, HWND owner) {
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  std::wstring errors;
  for (const std::wstring& path : paths) {
    // Tested before each file, because order_ grows with every success: with 98 clips present, two
    // more are added and the third path ends the loop.
    if (order_.size() >= kMaxVideoFiles) {
      ShowMessage(owner, L"Cannot add more than 100 video files.", UiString(kErrorCaption), MB_OK | MB_ICONEXCLAMATION);
      SetCursor(previous);
      return;
    }
    // A failed file does not stop the rest; the failures are gathered and shown in one message
    // after the loop.
    if (AddVideoAsset(path.c_str(), nullptr) != 0) errors += path + L" - " + UiString(kFileNotAdded) + L"\n";
  }
  while (!errors.empty() && std::iswspace(errors.back())) errors.pop_back();
  if (!errors.empty()) ShowMessage(owner, errors, UiString(kErrorCaption), MB_OK | MB_ICONEXCLAMATION);
  SetCursor(previous);
}

void CProjectProperties::ModifyAsset(int32_t id, const AssetEdit& edit) {
  CMediaAsset* asset = media_.Lookup(id);
  if (!asset) return;
  modified_ = true;
  CVideoAsset* video = GetVideoAsset(id);
  if (!video) return;
  // Several values may be changed in one call, and the event fires once for them all: a mask of 17
  // sets the interlaced flag and the duration, then tells the listeners once. A mask with no known
  // bit fires nothing.
  bool applied = false;
  if (edit.mask & AssetEdit::kInterlaced) {
    video->SetInterlaced(edit.interlaced);
    applied = true;
  }
  if (edit.mask & AssetEdit::kDisplayAspect) {
    video->SetDisplayAspect(edit.aspectX, edit.aspectY);
    applied = true;
  }
  if (edit.mask & AssetEdit::kFieldOrder) {
    video->SetFieldOrder(edit.fieldOrder);
    applied = true;
  }
  if (edit.mask & AssetEdit::kDuration) {
    video->SetDuration(edit.duration);
    applied = true;
  }
  if (applied) assetChanged_.Fire(id);
}

void CProjectProperties::MoveAsset(int32_t id, int32_t afterId) {
  auto node = std::find(order_.begin(), order_.end(), id);
  if (node == order_.end()) return;
  // Taken out first, so that the id is in the list only once when the new place is looked up. With
  // the order 1, 2, 3, moving 1 after 2 gives 2, 1, 3; an afterId of -1 puts it first, and one
  // that is not in the list puts it last.
  order_.erase(node);
  if (afterId == -1) {
    order_.push_front(id);
  } else {
    auto after = std::find(order_.begin(), order_.end(), afterId);
    if (after == order_.end())
      order_.push_back(id);
    else
      order_.insert(std::next(after), id);
  }
  assetOrderChanged_.Fire(id, afterId);
  modified_ = true;
}

void CProjectProperties::RemoveAsset(int32_t id) {
  CMediaAsset* asset = media_.Lookup(id);
  if (!asset) return;
  // Listeners get the pointer while the asset still exists. After Remove only the id is used,
  // which is why AssetRemoved carries an id.
  assetRemoving_.Fire(asset);
  media_.Remove(asset);
  menus_.RemoveAssetReferences(id);
  // Dropping the references may have removed the current page; the selection then returns to the
  // root page before AssetRemoved fires.
  if (!menus_.GetPage(currentMenu_)) {
    currentMenu_ = menus_.RootId();
    currentMenuChanged_.Fire();
  }
  assetRemoved_.Fire(id);
  UpdateSizeEstimate();
  auto node = std::find(order_.begin(), order_.end(), id);
  if (node != order_.end()) order_.erase(node);
  modified_ = true;
}

void CProjectProperties::UpdateSizeEstimate() {
  int64_t total = 0;
  for (int32_t id : order_) {
    CVideoAsset* video = GetVideoAsset(id);
    if (!video || !video->GetDuration().HasTime()) continue;
    // Times are in units of 100 ns, so ten million make a second, and part of a second is dropped.
    int32_t seconds = int32_t(video->GetDuration().time / 10000000);
    int64_t videoKbit = int64_t(int32_t(seconds * 6000));
    int64_t audioKbit = video->GetAudioStreamIndex() != -1 ? int64_t(int32_t(seconds * 448)) : 0;
    // Kilobits to bytes. An hour with sound is 3600 x 6448 = 23,212,800 kbit, or 2,901,600,000
    // bytes; the twentieth added below brings it to 3,046,680,000.
    total += (videoKbit + audioKbit) * 1000 / 8;
  }
  total += total / 20;
  sizeEstimate_ = total;
  sizeEstimateChanged_.Fire();
}

// ---- menus and templates ----

CMenuPage* CProjectProperties::AddMenu(CMenuPage* parent, int32_t refAsset) {
  modified_ = true;
  return menus_.AddPage(parent, refAsset);
}

void CProjectProperties::AddTemplate(std::unique_ptr<CMenuTemplate> menuTemplate) {
  if (!menuTemplate) return;
  // The plain pointer is kept for the event, since the move empties menuTemplate.
  CMenuTemplate* added = menuTemplate.get();
  templates_.push_back(std::move(menuTemplate));
  templateAdded_.Fire(added);
}

void CProjectProperties::AddClipButtons(CMenuPage* page, std::vector<ClipButtonEdit>& edits) {
  if (!page) return;
  modified_ = true;
  SIZE display = GetDisplaySize();
  RECT frame = {0, 0, display.cx, display.cy};
  // The first rectangle is measured in the display size: at 854 x 480 it runs from 20, 20 to 213,
  // 120.
  RECT start = {20, 20, display.cx / 4, display.cy / 4};
  CMenuButtonList& list = page->buttons;
  for (ClipButtonEdit& edit : edits) {
    CMenuButton* button = nullptr;
    // An id of -1 asks for a new button, and remove is looked at only for existing ones. A full
    // page skips just this edit, so later edits still change or delete buttons, and a deletion
    // earlier in the list makes room.
    if (edit.buttonId == -1) {
      if (list.Count() >= size_t(CMenuButtonList::kMaxArrangedButtons)) {
        LogMsgW(L"CProjectProperties::AddClipButtons - page %d holds %d buttons, no room below them\n",
                int(page->Id()), int(list.Count()));
        continue;
      }
      button = list.NewButton(page->refAsset);
      if (!button) continue;
      button->state = 1;
      button->SetPixelRect(frame, start);
    } else if (edit.remove) {
      list.DeleteButton(edit.buttonId);
      continue;
    } else {
      button = list.FindButton(edit.buttonId);
      if (!button) continue;
    }
    if (edit.thumbnail) {
      // thumbPos changes only together with the picture, so it keeps naming the position the
      // picture was supplied for, while playPos follows every edit. The picture is moved out of
      // the edit, which no longer holds it afterwards.
      button->thumbPos = edit.position;
      button->SetThumbnail(std::move(edit.thumbnail));
    }
    button->playPos = edit.position;
    button->useTimeAsCaption = edit.timeAsCaption;
    button->caption.text = edit.timeAsCaption ? FormatPlayTime(edit.position.time) : edit.caption;
  }
  // Arranged once, after all additions and deletions. Only a change to the page on display is
  // announced.
  list.ArrangeButtons();
  if (page->Id() == currentMenu_) menuContentChanged_.Fire();
}

// ---- files and folders ----

void CProjectProperties::InitTempFolder() {
  tempFolder_.clear();
  DWORD n = 256;
  DWORD error = 0;
  std::wstring path =
      AskGrowing(n, [](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); }, error);
  if (path.empty() && error) {
    LogMsgW(L"CProjectProperties::InitTempFolder - couldn't find temp. folder (err: %d)\n", int(error));
  }
  // Only a path with a percent sign is expanded. If that fails, the path is kept as it was found.
  if (!path.empty() && path.find(L'%') != std::wstring::npos) {
    std::wstring source = path;
    std::wstring expanded = AskGrowing(
        n, [&](wchar_t* buffer, DWORD size) { return ExpandEnvironmentStringsW(source.c_str(), buffer, size); },
        error);
    if (expanded.empty() && error)
      LogMsgW(L"CProjectProperties::InitTempFolder - failed to expand environment strings (err: %d)\n", int(error));
    if (!expanded.empty()) {
      // The expansion's length counts the terminating zero.
      while (!expanded.empty() && expanded.back() == 0) expanded.pop_back();
      path = expanded;
    }
  }
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  tempFolder_ = path;
}

void CProjectProperties::InitProgramFolder() {
  wchar_t buffer[501];
  DWORD length = GetModuleFileNameW(nullptr, buffer, 500);
  // A path that does not fit is cut and reported with the full buffer size, so a length of 500 is
  // treated as a failure. programFolder_ then keeps its value.
  if (length == 0 || length >= 500) return;
  std::wstring path(buffer, length);
  size_t slash = path.rfind(L'\\');
  if (slash == std::wstring::npos) return;
  programFolder_ = path.substr(0, slash + 1);
}

void CProjectProperties::InitDvdFolder() {
  wchar_t buffer[MAX_PATH] = {};
  HRESULT hr = SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, buffer);
  if (FAILED(hr)) {
    LogMsgW(L"CProjectProperties::InitDvdFolder - failed to get default dvd folder (err: 0x%08X)\n", unsigned(hr));
    return;
  }
  std::wstring folder = buffer;
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  dvdFolder_ = folder + L"DvdFolder\\";
}

bool CProjectProperties::LoadConfig() {
  std::wstring path = programFolder_ + L"Orvelantrix.config";
  return settings_.LoadConfigFile(path.c_str());
}

bool CProjectProperties::GetTempFilePath(std::wstring& path) const {
  wchar_t buffer[MAX_PATH + 1] = {};
  // With 0 as the number, Windows picks a free name and creates an empty file under it, so on
  // success the caller has a file to overwrite or delete. On failure path is left untouched.
  if (GetTempFileNameW(tempFolder_.c_str(), L"dtf", 0, buffer) == 0) {
    LogMsgW(L"CProjectProperties::GetTempFilePath - couldn't generate temp. file (err: %d)\n", int(GetLastError()));
    return false;
  }
  path = buffer;
  return true;
}

void CProjectProperties::NewProject() {
  InitDvdFolder();
  menus_.Reset();
  media_.RemoveAll();
  order_.clear();
  currentAsset_ = -1;
  videoSystem_ = kVideoSystemNtsc;
  tvType_ = kTvType16x9;
  currentStep_ = 0;
  needBurn = true;
  // Read after Reset, so that it names the root page of the new collection.
  currentMenu_ = menus_.RootId();
  fileName_ = kUntitled;
  modified_ = false;
  // The fields above are set directly, without their own events; this one tells the listeners to
  // read everything again.
  projectReset_.Fire();
  UpdateSizeEstimate();
  CMenuStyle::Instance().Reset();
}

bool CProjectProperties::LoadProject(const wchar_t* path) {
  // Declared before doc, so the document is released before COM is uninitialised.
  com::Initializer com;
  com::Ptr<IXMLDOMDocument> doc;
  std::wstring reason;
  // An empty reason means that the file may be read. Both checks come before NewProject, so up to
  // that point the open project has not been touched.
  if (FAILED(LoadXMLFile(path, &doc))) {
    LogMsgW(L"CProjectProperties::LoadProject - failed to load XML.\n");
    reason = L"it is no XML document";
  } else if (fileFormat_ && !fileFormat_->CheckProjectXML(doc.Get(), reason)) {
    if (reason.empty()) reason = L"it was refused";
  }
  if (!reason.empty()) {
    ShowMessage(nullptr, L"The project file '" + std::wstring(path) + L"' cannot be opened: " + reason + L".",
                UiString(kErrorCaption), MB_OK | MB_ICONERROR);
    return false;
  }
  // The reader starts from an empty project with default settings, and nothing of the old one
  // mixes with what it adds.
  NewProject();
  bool read = fileFormat_ && fileFormat_->LoadProjectFromXML(*this, doc.Get());
  if (!read) NewProject();
  fileName_ = FileNamePart(path);
  modified_ = false;
  // NewProject fired this event for the empty project; the listeners need it again for the
  // contents read since.
  projectReset_.Fire();
  UpdateSizeEstimate();
  return read;
}

bool CProjectProperties::SaveProject(const wchar_t* path) {
  std::wstring text;
  // The whole text is built before the file is touched, so a failure there leaves an existing file
  // alone. Name and modified_ change only after the write has succeeded.
  if (!fileFormat_ || !fileFormat_->SaveProjectToXML(*this, text)) return false;
  if (FAILED(WriteUtf8File(path, text.c_str()))) return false;
  fileName_ = FileNamePart(path);
  modified_ = false;
  return true;
}

bool CProjectProperties::AskSaveChanges(HWND owner) {
  if (!modified_) return true;
  wchar_t text[1024];
  _snwprintf(text, 1024, UiString(kSaveChangesQuestion).c_str(), fileName_.c_str());
  // _snwprintf leaves the text without a closing zero when it fills the buffer.
  text[1023] = 0;
  int answer = ShowMessage(owner, text, UiString(kQuestionCaption), MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  if (answer == IDNO) return true;
  // Cancel and a closed box both keep the project, as does the IDCANCEL that ShowMessage gives
  // when there is no prompt.
  if (answer != IDYES) return false;
  SaveFileRequest request;
  static const wchar_t kFilter[] = L"Orvelantrix Project files (*.orvproj)\0*.orvproj;\0All files (*.*)\0*.*\0";
  // The length is given because the filter holds zeros inside; assigning it as a plain string
  // would stop after the first description.
  request.filter.assign(kFilter, sizeof(kFilter) / sizeof(wchar_t));
  request.defaultExtension = L"orvproj";
  request.initialFolder = settings_.lastProjectFolder;
  std::wstring chosen;
  if (!prompt_ || !prompt_->AskSaveFile(owner, request, chosen)) return false;
  // A save that failed keeps the project: the caller must not discard it.
  bool saved = SaveProject(chosen.c_str());
  // Comes after the save, because a path that does not exist leaves the remembered folder
  // unchanged, and a new file exists only once it is written.
  GetInitialDialogFolder(settings_.lastProjectFolder, chosen);
  if (!saved)
    ShowMessage(owner, L"The project could not be saved to '" + chosen + L"'.", UiString(kErrorCaption),
                MB_OK | MB_ICONERROR);
  return saved;
}

int CProjectProperties::ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
  if (prompt_) return prompt_->ShowMessage(owner, text, caption, type);
  LogMsgW(L"CProjectProperties - no one to ask: %s\n", text.c_str());
  return IDCANCEL;
}

std::wstring CProjectProperties::UiString(int id) const {
  return UIResManager::Instance().GetString(id);
}

void GetInitialDialogFolder(std::wstring& folder, const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    folder = path;
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return;
  }
  size_t slash = path.rfind(L'\\');
  // The backslash is kept: "C:\Work\a.orvproj" gives "C:\Work\". A bare file name has none and
  // leaves folder as it was.
  if (slash != std::wstring::npos) folder = path.substr(0, slash + 1);
}
