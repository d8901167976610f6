/*
 * Brings the project and its helpers up and takes them down in a fixed order. The constructor
 * gives the project its file format before Initialize and resets the menu style after it;
 * StartClipButtons does nothing while an adapter exists, so repeated calls are harmless.
 */
#include "ProjectModel.h"

#include "MediaEventsAdapter.h"
#include "MenuStyle.h"
#include "MenuTemplate.h"
#include "MenuTextItem.h"
#include "NewClipButtonListener.h"
#include "ProjectFile.h"
#include "ProjectProperties.h"

CProjectModel::CProjectModel()
    : file_(std::make_unique<CProjectFile>()), project_(std::make_unique<CProjectProperties>()) {
  project_->SetFileFormat(file_.get());
  project_->Initialize();
  CMenuStyle::Instance().Reset();
}

CProjectModel::~CProjectModel() {
  StopClipButtons();
  project_.reset();
  ReleaseMenuTextFont();
}

void CProjectModel::AddBuiltInTemplates() {
  project_->AddTemplate(std::make_unique<CNoMenuTemplate>());
  auto defaultMenu = std::make_unique<CDefaultMenuTemplate>();
  // The id is read before the move, which leaves defaultMenu null.
  int32_t id = defaultMenu->GetId();
  project_->AddTemplate(std::move(defaultMenu));
  project_->SetCurrentTemplate(id);
}

void CProjectModel::StartClipButtons() {
  if (adapter_) return;
  listener_ = std::make_unique<CNewClipButtonListener>();
  adapter_ = std::make_unique<CMediaEventsAdapter>(*project_);
  adapter_->SetSink(listener_.get());
}

void CProjectModel::StopClipButtons() {
  // The adapter holds a plain pointer to the listener, so it goes first.
  if (adapter_) adapter_->Unregister();
  adapter_.reset();
  listener_.reset();
}
