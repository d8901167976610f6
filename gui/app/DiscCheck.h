// The look at the disc in the burner before a build burns: there must be a disc this
// system can write; a test write is confirmed or, where the disc cannot be test-written,
// turned into a real write with the user's consent; a disc that is not blank is erased
// only when the user agrees. Made on the stack for each build.
//
// Reading the disc again can take long (a drive spinning up), so it runs on a thread of
// its own while the form's thread goes on dispatching its messages, with the form's
// controls and the main window disabled and the wait cursor shown.
#pragma once

#include <windows.h>

#include <string>

#include "BurnDevice.h"

class CProjectProperties;

class CDiscCheck {
 public:
  static constexpr int kQuestionCaption = 39;
  static constexpr int kMessageCaption = 47;
  static constexpr int kNoWritableDisc = 54;
  static constexpr int kEraseQuestion = 55;
  static constexpr int kBurnForReal = 60;
  static constexpr int kConfirmTestWrite = 61;

  // The disc is not blank and the user agreed to erase it.
  bool eraseFirst = false;
  // A test write was asked for, the disc cannot be test-written, and the user agreed to
  // write it for real.
  bool burnForReal = false;

  explicit CDiscCheck(CProjectProperties& project) : project_(project) {}
  // False when the build must not burn: no writable disc, or a question answered No.
  // owner: the form whose controls are disabled meanwhile and who owns the questions.
  bool Check(HWND owner, CBurnDevice& device, const wchar_t* label);

  // What the refresh found: the snapshot, whether this system writes the disc, and
  // whether it can test-write it (CBurnDevice::CanBurn with the multisession setting).
  struct DiscState {
    BurnDeviceInfo info = {};
    bool writable = false;
    bool canTestWrite = false;
  };
  // CBurnDevice::Refresh and the reads of its results on a thread of their own, while
  // the caller's thread dispatches its messages. False (logged) when the thread cannot
  // start: the refresh then runs on the caller's thread.
  static bool RefreshWhilePumping(HWND owner, CBurnDevice& device, bool multisession, DiscState& state);

 private:
  int Ask(HWND owner, const std::wstring& text, int captionId, UINT type);

  CProjectProperties& project_;
};
