// The folder-side stages of the build drivers: numbering a new title set and reading the
// title sets that the video manager gathers.
#pragma once

#include <string>
#include <vector>

#include "AuthorModel.h"

// The first number 1 to 99 whose "<folder>\\VIDEO_TS\\VTS_NN_0.IFO" cannot be opened, or
// 100 when all can.
int FindFreeVtsNumber(const std::string& folder);

// Validates one title set's information file (and that its VOB files hold what it says)
// and appends its summary. Returns 0 or the error number it logged (19, 20, 189).
int ReadVtsIfoForVmg(const std::string& path, std::vector<VtsSummary>& table);
