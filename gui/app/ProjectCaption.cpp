/*
 * Builds the caption in a fixed buffer, which cuts long names at 599 characters.
 */
#include "ProjectCaption.h"

#include <stdio.h>

#include "AppInfo.h"
#include "ProjectProperties.h"

std::wstring FrameCaption(const CProjectProperties& project) {
  wchar_t text[600];
  _snwprintf(text, 599, L"%s - %s", app::kProductName, project.GetFileName().c_str());
  text[599] = 0;
  std::wstring caption = text;
  // Added after the cut, so the mark survives even a truncated name.
  if (project.IsModified()) caption += L'*';
  return caption;
}
