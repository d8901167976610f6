// Where the library's text and progress go: the callbacks the caller set, and FFmpeg's own
// warnings and errors, which are routed to the print callback as whole lines.
#pragma once

#include "AmbrelLib.h"

class CLibOutput {
 public:
  static void SetPrintCallback(AmbrelLibPrintCallback callback);
  static void SetProgressCallback(AmbrelLibProgressCallback callback);

  // One line of text; the format is the library's own. A line feed is added.
  static void Print(const char* format, ...)
#ifdef __GNUC__
      __attribute__((format(ms_printf, 1, 2)))
#endif
      ;
  static void Progress(int frame, int fps, float quality);

  // Sends FFmpeg's messages at warning level and above to the print callback.
  static void RouteLibraryLog();
};
