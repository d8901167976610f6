// Shared helpers of Tessel's front-end tests: fatal errors become an exception instead
// of the end of the process, and every reported line is collected.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandCompiler.h"
#include "TesselErrors.h"

namespace tesseltest {

class ErrorCapture {
 public:
  ErrorCapture();
  ~ErrorCapture();
  const std::vector<std::string>& Lines() const { return lines_; }
  std::string Joined() const;  // lines joined by " / "
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

// "30 01 00 00 00 00 00 00 | ..." for an instruction list.
std::string Hex(const InstructionList& list);

}  // namespace tesseltest
