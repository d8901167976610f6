// The program's help: the compiled help file at its table of contents, shown through one
// place that tests replace, so that no help viewer opens there. (Files, folders and web
// addresses open through gui/ui's UIShell the same way.)
#pragma once

#include <functional>
#include <string>

class CAppHelp {
 public:
  using Viewer = std::function<void(const std::wstring& helpFile)>;

  // HtmlHelpW(no owner, the file, HH_DISPLAY_TOC, 0), or the viewer put in its place;
  // nothing is reported (a missing file is the viewer's to tell).
  static void Show(const std::wstring& helpFile);
  // Puts a viewer in the help viewer's place (none: the help viewer again); the previous
  // one back.
  static Viewer SetViewer(Viewer viewer);
};
