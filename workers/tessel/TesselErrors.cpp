#include "TesselErrors.h"

#include <windows.h>
#include <stdarg.h>
#include <stdio.h>

#include "LogLine.h"

namespace {

bool gScriptError = false;

void ExitProcessHandler() { ExitProcess(kTesselFailure); }

FatalHandler gFatalHandler = ExitProcessHandler;

ErrorObserver& Observer() {
  static ErrorObserver* observer = new ErrorObserver();
  return *observer;
}

// The log-line helper's piece buffer bounds the line; details are cut to leave room for
// the frame around them.
const int kDetailsRoom = kLogPieceBuffer - 64;

void VReport(int code, const char* details, va_list args) {
  char text[kDetailsRoom];
  text[0] = 0;
  if (details) {
    int n = _vsnprintf(text, sizeof(text) - 1, details, args);
    if (n < 0 || n >= (int)sizeof(text) - 1) text[sizeof(text) - 1] = 0;
  }
  // The details travel as an argument: nothing from the script is ever a format.
  LogPrintf(stderr, "Tessel - detected %d (%s)\n", code, text);
  if (Observer()) {
    char line[kLogPieceBuffer];
    _snprintf(line, sizeof(line) - 1, "Tessel - detected %d (%s)", code, text);
    line[sizeof(line) - 1] = 0;
    Observer()(code, line);
  }
}

}  // namespace

void ReportError(int code, const char* details, ...) {
  va_list args;
  va_start(args, details);
  VReport(code, details, args);
  va_end(args);
}

void ReportFatal(int code, const char* details, ...) {
  va_list args;
  va_start(args, details);
  VReport(code, details, args);
  va_end(args);
  TesselFatal();
}

void TesselFatal() {
  gFatalHandler();
  ExitProcess(kTesselFailure);  // a handler that returns still ends the run
}

void SetScriptErrorFlag() { gScriptError = true; }
bool ScriptErrorFlag() { return gScriptError; }
void ClearScriptErrorFlag() { gScriptError = false; }

void SetFatalHandler(FatalHandler handler) { gFatalHandler = handler ? handler : ExitProcessHandler; }

void SetErrorObserver(ErrorObserver observer) { Observer() = std::move(observer); }
