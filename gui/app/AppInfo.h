// What the program says of itself: its name, its version and its maker's web address.
#pragma once

namespace app {

constexpr const wchar_t* kProgramName = L"Orvelantrix";
constexpr const wchar_t* kProductName = L"Zanterel Orvelantrix";
constexpr int kVersion[4] = {1, 1, 3, 371};

// The maker's web address (a setting of the build: the link's text and target alike).
const wchar_t* MakerUrl();

}  // namespace app
