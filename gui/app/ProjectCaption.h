// The caption the main frame's title and the navigator's label show for the project.
#pragma once

#include <string>

class CProjectProperties;

// "Zanterel Orvelantrix - <file name>", with "*" when the project is modified.
std::wstring FrameCaption(const CProjectProperties& project);
