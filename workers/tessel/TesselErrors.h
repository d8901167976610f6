// Tessel's numbered errors: every problem is one log line "Tessel - detected %d (%s)\n"
// through the log-line helper. Warnings go on; script errors set the error flag; fatal
// errors end the process with kTesselFailure.
//
// The details format is always a literal of this program; outside text (names, values,
// command texts) only ever travels as an argument.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>

#include "WorkerExit.h"

const uint32_t kTesselFailure = kWorkerFailure;

// Codes this program adds to the numbered list, for inputs that must be refused.
enum TesselAddedError {
  kErrCommandStream = 160,    // F: a stream name that would run a command (name)
  kErrDescriptorName = 161,   // F: "&" not followed by a descriptor number only (name)
  kErrValueRange = 162,       // F: a value outside its field's range (what.value)
  kErrNestingDepth = 163,     // S: elements nested deeper than the open-element stack (depth)
  kErrIfLayout = 164,         // compile: an if-layout that does not settle (passes)
  kErrCommandNumber = 165,    // parse: a command number outside its field (what.value)
  kWarnCellPastEnd = 166,     // W: a cell starts after the end of its vob, so on its last
                              //    VOBU (cell, file, chain, start s, end s)
};

// Logs the numbered error; the details are formatted from `details` and the arguments.
void ReportError(int code, const char* details, ...)
#ifdef __GNUC__
    __attribute__((format(ms_printf, 2, 3)))
#endif
    ;
// ReportError, then ends the run with kTesselFailure (never returns).
[[noreturn]] void ReportFatal(int code, const char* details, ...)
#ifdef __GNUC__
    __attribute__((format(ms_printf, 2, 3)))
#endif
    ;
// Ends the run with kTesselFailure without a further line (the error was reported).
[[noreturn]] void TesselFatal();

// Script error flag (errors that stop the reading).
void SetScriptErrorFlag();
bool ScriptErrorFlag();
void ClearScriptErrorFlag();

// The run's end on a fatal error. The program's default ends the process at once
// (ExitProcess with kTesselFailure); tests install one that throws TesselFatalExit.
using FatalHandler = void (*)();
void SetFatalHandler(FatalHandler handler);
struct TesselFatalExit {};

// Every reported line also goes to the observer, when one is set (tests).
using ErrorObserver = std::function<void(int code, const std::string& line)>;
void SetErrorObserver(ErrorObserver observer);
