// The project model's start-up and end, in the order the program needs them. Nothing of
// the model runs in a static constructor: the program's entry creates one CProjectModel
// first (COM is initialised and uninitialised around the configuration file's reading),
// after the skin has loaded adds the built-in templates, and starts the new-clip
// listener before its message loop.
#pragma once

#include <memory>

class CMediaEventsAdapter;
class CNewClipButtonListener;
class CProjectFile;
class CProjectProperties;

class CProjectModel {
 public:
  // The one project: folders, configuration file, mutex; then the default menu style,
  // which imports "backgrounds\Default.jpg" from the program folder.
  CProjectModel();
  // Unregisters the listener, then destroys the project.
  ~CProjectModel();
  CProjectModel(const CProjectModel&) = delete;
  CProjectModel& operator=(const CProjectModel&) = delete;

  // "No menu" first, "Default menu" second; "Default menu" becomes current.
  void AddBuiltInTemplates();
  // Every video clip added from now on gets its menu button.
  void StartClipButtons();
  void StopClipButtons();

  CProjectProperties& Project() { return *project_; }

 private:
  // Outlives the project, which keeps a pointer to it.
  std::unique_ptr<CProjectFile> file_;
  std::unique_ptr<CProjectProperties> project_;
  std::unique_ptr<CNewClipButtonListener> listener_;
  std::unique_ptr<CMediaEventsAdapter> adapter_;
};
