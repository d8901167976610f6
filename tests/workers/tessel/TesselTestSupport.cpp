/*
 * Routes Tessel's global error hooks into an ErrorCapture object for its lifetime and renders
 * compiled instructions as text that tests can compare.
 */
#include "TesselTestSupport.h"

#include <stdio.h>

namespace tesseltest {

namespace {
void ThrowOnFatal() { throw TesselFatalExit(); }
}  // namespace

ErrorCapture::ErrorCapture() {
  SetFatalHandler(ThrowOnFatal);
  ClearScriptErrorFlag();
  SetErrorObserver([this](int, const std::string& line) { lines_.push_back(line); });
}

// The observer holds this object's address, so it must be removed before lines_ is destroyed.
ErrorCapture::~ErrorCapture() {
  SetErrorObserver(nullptr);
  ClearScriptErrorFlag();
}

std::string ErrorCapture::Joined() const {
  std::string out;
  for (const std::string& l : lines_) out += (out.empty() ? "" : " / ") + l;
  return out;
}

std::string Hex(const InstructionList& list) {
  std::string out;
  for (const Instruction& ins : list) {
    if (!out.empty()) out += " | ";
    // Eight bytes need 23 characters plus the terminator, 24 of 32.
    char buf[32];
    snprintf(buf, sizeof(buf), "%02X %02X %02X %02X %02X %02X %02X %02X", ins[0], ins[1], ins[2], ins[3], ins[4],
             ins[5], ins[6], ins[7]);
    out += buf;
  }
  return out;
}

}  // namespace tesseltest
