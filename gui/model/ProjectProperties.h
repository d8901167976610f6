// The document of Orvelantrix: the project's settings (TV system, picture shape, output
// folder, burn choice), its media with the ordered list of video clips, its menu pages
// and templates, the selections the forms share, the program settings and folders, and
// the fifteen events through which the forms and a few model objects follow every
// change. One object exists per program (Instance()); everything runs on the UI thread.
//
// Construction sets plain values only. Initialize, called by the program's start-up,
// finds the folders, reads the configuration file and creates the program's mutex.
#pragma once

#include <windows.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ComUtil.h"
#include "Delegate.h"
#include "MediaPosition.h"
#include "MediaStorage.h"
#include "VideoAsset.h"
#include "MenuCollection.h"
#include "MsXmlGuids.h"
#include "ProgramSettings.h"

class CMediaAsset;
class CVideoAsset;
class CMenuTemplate;
class CProjectProperties;
class IProjectPrompt;

// Codes of the TV type (picture shape); the video system's are beside the video asset.
constexpr int32_t kTvType4x3 = 2;
constexpr int32_t kTvType16x9 = 3;

// What ModifyAsset changes on a video asset: the mask selects the values.
struct AssetEdit {
  static constexpr uint32_t kInterlaced = 1;
  static constexpr uint32_t kDisplayAspect = 2;
  static constexpr uint32_t kFieldOrder = 8;
  static constexpr uint32_t kDuration = 16;

  uint32_t mask = 0;
  bool interlaced = false;
  int32_t aspectX = 0, aspectY = 0;
  int32_t fieldOrder = 0;
  MediaPosition duration{0, 0};
};

// The project file's two entry points (the project file's own code supplies them).
class IProjectFileFormat {
 public:
  virtual ~IProjectFileFormat() = default;
  virtual bool SaveProjectToXML(CProjectProperties& project, std::wstring& text) = 0;
  virtual bool LoadProjectFromXML(CProjectProperties& project, IXMLDOMDocument* doc) = 0;
  // Looks the whole document over before the project is reset for it; false, with the
  // reason, leaves the open project as it was.
  virtual bool CheckProjectXML(IXMLDOMDocument* doc, std::wstring& reason) {
    (void)doc;
    reason.clear();
    return true;
  }
};

class CProjectProperties {
 public:
  static constexpr size_t kMaxVideoFiles = 100;
  static constexpr const wchar_t* kUntitled = L"Untitled.orvproj";
  static constexpr const wchar_t* kMutexName = L"Orvelantrix_5E3B6610-C78B-4d02-8209-06A1229CEC6A";

  // The newest living project becomes the program's current one.
  CProjectProperties();
  ~CProjectProperties();
  CProjectProperties(const CProjectProperties&) = delete;
  CProjectProperties& operator=(const CProjectProperties&) = delete;

  static CProjectProperties& Instance() { return *current_; }
  static CProjectProperties* Current() { return current_; }

  // Folders, configuration file, mutex; in that order.
  void Initialize();

  // ---- events ----
  CEventList<>& TvTypeChanged() { return tvTypeChanged_; }
  CEventList<>& VideoSystemChanged() { return videoSystemChanged_; }
  CEventList<int32_t, int32_t>& AssetOrderChanged() { return assetOrderChanged_; }
  CEventList<CMediaAsset*>& AssetAdded() { return assetAdded_; }
  CEventList<CMediaAsset*>& AssetRemoving() { return assetRemoving_; }
  CEventList<int32_t>& AssetRemoved() { return assetRemoved_; }
  CEventList<int32_t>& CurrentAssetChanged() { return currentAssetChanged_; }
  CEventList<int32_t>& AssetChanged() { return assetChanged_; }
  CEventList<>& StepChanged() { return stepChanged_; }
  CEventList<>& CurrentMenuChanged() { return currentMenuChanged_; }
  CEventList<>& MenuContentChanged() { return menuContentChanged_; }
  CEventList<>& SizeEstimateChanged() { return sizeEstimateChanged_; }
  CEventList<>& ProjectReset() { return projectReset_; }
  CEventList<CMenuTemplate*>& TemplateAdded() { return templateAdded_; }
  CEventList<int32_t>& CurrentTemplateChanged() { return currentTemplateChanged_; }

  // ---- look-ups ----
  CMediaAsset* GetAsset(int32_t id) const;
  CVideoAsset* GetVideoAsset(int32_t id) const;
  CMenuPage* GetMenu(int32_t id) const { return menus_.GetPage(id); }
  CMenuTemplate* GetTemplate(int32_t id) const;
  void GetAssetsOrder(std::list<int32_t>& out) const { out = order_; }
  // The order as a project file holds it (ids whose asset is missing are kept).
  void SetAssetsOrder(const std::list<int32_t>& order) { order_ = order; }
  void GetDisplaySize(SIZE& out) const;
  SIZE GetDisplaySize() const;
  void GetFrameRect(RECT& out) const;
  void GetLetterboxRect(RECT& out) const;

  // ---- selections and settings ----
  void SetVideoSystem(int32_t code);
  void SetTvType(int32_t code);
  void SetCurrentAsset(int32_t id);
  void SetCurrentStep(int32_t step);
  void SetCurrentMenu(int32_t id);
  void SetCurrentTemplate(int32_t id);
  void SetDvdFolder(const std::wstring& path);
  int32_t GetVideoSystem() const { return videoSystem_; }
  int32_t GetTvType() const { return tvType_; }
  int32_t GetCurrentAsset() const { return currentAsset_; }
  int32_t GetCurrentStep() const { return currentStep_; }
  int32_t GetCurrentMenu() const { return currentMenu_; }
  int32_t GetCurrentTemplate() const { return currentTemplate_; }
  const std::wstring& GetDvdFolder() const { return dvdFolder_; }
  const std::wstring& GetTempFolder() const { return tempFolder_; }
  const std::wstring& GetProgramFolder() const { return programFolder_; }
  const std::wstring& GetFileName() const { return fileName_; }

  // Written by the video list (picture width, picture + caption height + 2) and by the
  // page editor (its frame, 0 when minimised). The readers get usable sizes: a frame
  // without width or height reads as the display size.
  void SetClipItemSize(int width, int height) { clipItemSize_ = {width, height}; }
  SIZE GetClipItemSize() const { return clipItemSize_; }
  void SetMenuFrameSize(int width, int height) { menuFrameSize_ = {width, height}; }
  SIZE GetMenuFrameSize() const;
  SIZE GetStoredMenuFrameSize() const { return menuFrameSize_; }
  // The size the video list gives its items for a client height and a caption text
  // height: picture height P = client - text - 16, width P x 16/9 (P x 4/3 for 4:3).
  static SIZE ClipItemSizeFor(int clientHeight, int textHeight, int32_t tvType);

  bool needBurn = true;
  bool shutdownPrompt = true;
  bool IsModified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  int64_t GetSizeEstimate() const { return sizeEstimate_; }
  CProgramSettings& Settings() { return settings_; }
  const CProgramSettings& Settings() const { return settings_; }
  CMediaStorage& Media() { return media_; }
  CMenuCollection& Menus() { return menus_; }
  const std::list<std::unique_ptr<CMenuTemplate>>& Templates() const { return templates_; }

  // ---- assets ----
  int32_t AddVideoAsset(const wchar_t* path, CMediaAsset** out);
  int32_t AddImageAsset(const wchar_t* path, CMediaAsset** out);
  void AddVideoFiles(const std::vector<std::wstring>& paths, HWND owner);
  void ModifyAsset(int32_t id, const AssetEdit& edit);
  void MoveAsset(int32_t id, int32_t afterId);
  void RemoveAsset(int32_t id);
  void UpdateSizeEstimate();

  // ---- menus and templates ----
  CMenuPage* AddMenu(CMenuPage* parent, int32_t refAsset);
  void ApplyDefaultStyleToAllMenus() { menus_.ApplyDefaultStyle(); }
  void AddTemplate(std::unique_ptr<CMenuTemplate> menuTemplate);
  // Applies the chapter dialog's edits to a page (new buttons stop at the twelve that
  // fit the frame, logged).
  void AddClipButtons(CMenuPage* page, std::vector<ClipButtonEdit>& edits);

  // ---- files and folders ----
  void InitTempFolder();
  void InitDvdFolder();
  void InitProgramFolder();
  bool LoadConfig();
  bool GetTempFilePath(std::wstring& path) const;
  void NewProject();
  // False, with a message, when the file cannot be read or is refused: the open project
  // and its name are then kept as they were.
  bool LoadProject(const wchar_t* path);
  bool SaveProject(const wchar_t* path);
  // True when the caller may discard the project: not modified, No, or Yes and saved.
  bool AskSaveChanges(HWND owner);

  // The application's dialogs; none: questions are answered Cancel, messages only logged.
  void SetPrompt(IProjectPrompt* prompt) { prompt_ = prompt; }
  IProjectPrompt* GetPrompt() const { return prompt_; }
  // Every message box of the program goes through here to the prompt.
  int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);
  void SetFileFormat(IProjectFileFormat* format) { fileFormat_ = format; }

 private:
  // The project file reads the settings in without firing the setters' events.
  friend class CProjectFile;

  std::wstring UiString(int id) const;

  static CProjectProperties* current_;
  CProjectProperties* previous_;

  std::list<int32_t> order_;
  std::list<std::unique_ptr<CMenuTemplate>> templates_;
  int32_t currentStep_ = 0;
  int32_t videoSystem_ = kVideoSystemNtsc;
  int32_t tvType_ = kTvType16x9;
  CMediaStorage media_;
  int32_t currentAsset_ = -1;
  CMenuCollection menus_;
  int32_t currentMenu_;
  std::wstring dvdFolder_;
  std::wstring tempFolder_;
  std::wstring programFolder_;
  int64_t sizeEstimate_ = 0;
  SIZE clipItemSize_ = {0, 0};
  SIZE menuFrameSize_;
  int32_t currentTemplate_ = -1;
  bool modified_ = false;
  std::wstring fileName_ = kUntitled;
  CProgramSettings settings_;
  HANDLE mutex_ = nullptr;
  IProjectPrompt* prompt_ = nullptr;
  IProjectFileFormat* fileFormat_ = nullptr;

  CEventList<> tvTypeChanged_;
  CEventList<> videoSystemChanged_;
  CEventList<int32_t, int32_t> assetOrderChanged_;
  CEventList<CMediaAsset*> assetAdded_;
  CEventList<CMediaAsset*> assetRemoving_;
  CEventList<int32_t> assetRemoved_;
  CEventList<int32_t> currentAssetChanged_;
  CEventList<int32_t> assetChanged_;
  CEventList<> stepChanged_;
  CEventList<> currentMenuChanged_;
  CEventList<> menuContentChanged_;
  CEventList<> sizeEstimateChanged_;
  CEventList<> projectReset_;
  CEventList<CMenuTemplate*> templateAdded_;
  CEventList<int32_t> currentTemplateChanged_;
};

// Remembers a dialog's folder: an existing folder itself (with a backslash), an existing
// file's folder; nothing for a path that does not exist.
void GetInitialDialogFolder(std::wstring& folder, const std::wstring& path);
