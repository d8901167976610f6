// Nollex: the logging library every program of the suite writes its diagnostics through.
//
// One log file per program (named after the executable) in a per-user folder,
// "%LOCALAPPDATA%\Orvelantrix\Logs". Each line carries the local time, the process id and
// the thread id; wide and 8-bit text are both stored as UTF-8. Several processes and
// threads may log at once: a named mutex per log file keeps every line whole. A file
// that grows past its cap is rotated once (".log" becomes ".log.1").
//
// Wide formats follow the MSVCRT meaning of the conversions (%s is a wide string in
// LogMsgW, a narrow one in LogMsgA). Logging never fails a caller.
#pragma once

#include <wchar.h>

#ifdef NOLLEX_BUILD
#define NOLLEX_API __declspec(dllexport)
#else
#define NOLLEX_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*NollexExceptionCallback)(void);

NOLLEX_API void LogMsgW(const wchar_t* format, ...);
NOLLEX_API void LogMsgA(const char* format, ...);
NOLLEX_API void LogMsgRawA(const char* text);
NOLLEX_API const wchar_t* LogGetLogPathW(void);
NOLLEX_API void LogDeleteLogs(void);
NOLLEX_API void SetExceptionCallBack(NollexExceptionCallback callback);

#ifdef __cplusplus
}
#endif
