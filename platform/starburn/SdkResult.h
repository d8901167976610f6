// The outcome of one SDK call before it is handed to the caller's error block.
#pragma once

#include "StarBurn.h"

#include <string>

struct SdkResult {
  STARBURN_EXCEPTION exception = STARBURN_EXCEPTION_NONE;
  std::string text;
  unsigned long status = STARBURN_STATUS_GOOD;
  uint8_t senseKey = 0, asc = 0, ascq = 0;

  bool Ok() const { return exception == STARBURN_EXCEPTION_NONE; }
  static SdkResult Success() { return SdkResult(); }
  static SdkResult Fail(STARBURN_EXCEPTION e, const std::string& text) {
    SdkResult r;
    r.exception = e;
    r.text = text;
    return r;
  }
  // A failure the recorder reports like a drive: check condition with sense data.
  static SdkResult Device(STARBURN_EXCEPTION e, const std::string& text, uint8_t key, uint8_t asc, uint8_t ascq) {
    SdkResult r = Fail(e, text);
    r.status = STARBURN_STATUS_CHECK_CONDITION;
    r.senseKey = key;
    r.asc = asc;
    r.ascq = ascq;
    return r;
  }
};
