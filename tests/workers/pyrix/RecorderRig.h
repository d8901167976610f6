// Virtual recorders for the burner tests: the settings file beside the StarBurn DLL
// that the running program loads, a scratch folder for the disc images, and what
// a recorder's disc went through.
#pragma once

#include <windows.h>

#include <string>

namespace rig {

// Folder of the running program (where its copy of StarBurn.dll lies).
std::wstring ExeDir();
std::wstring Fixture(const wchar_t* name);  // a fixture's VIDEO_TS folder
std::string Ansi(const std::wstring& w);

// Writes the settings file in folder: one section per recorder, each given as its
// drive letter and its lines ("DiscType=5\r\n..."); the disc image of drive X is
// images + "disc_X.iso". False when the file could not be written (another process
// reading it at that moment may hold it).
bool WriteSettings(const std::wstring& folder, const std::wstring& images,
                   const std::initializer_list<std::pair<char, std::string>>& recorders);
std::string Journal(const std::wstring& images, char drive);
std::wstring DiscImage(const std::wstring& images, char drive);

}  // namespace rig
