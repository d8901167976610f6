// Log-line helper of Lorim and Tessel: printf-style pieces are gathered into one pending
// line that goes to the logging library's raw function once a piece ends in a line feed.
// One pending line per process; the workers call it from their one thread only.
#pragma once

#include <stdarg.h>
#include <stdio.h>

// The stream argument is ignored (callers pass stderr); it keeps the fprintf shape.
void LogPrintf(FILE* stream, const char* format, ...)
#ifdef __GNUC__
    __attribute__((format(ms_printf, 2, 3)))
#endif
    ;
void LogVPrintf(const char* format, va_list args);

// Size of the formatting buffer: a piece of this many characters or more is dropped.
const int kLogPieceBuffer = 2048;
