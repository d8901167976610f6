// What every edit of the menu step that is kept does to the project besides the edit
// itself: the project counts as modified (so closing asks to save it) and the shutdown
// check asks too.
#pragma once

#include "ProjectProperties.h"

inline void MarkMenuEdited(CProjectProperties& project) {
  project.SetModified(true);
  project.shutdownPrompt = true;
}
