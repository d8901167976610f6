#include "LogLine.h"

#include <string>

#include "Nollex.h"

namespace {

std::string& PendingLine() {
  static std::string* line = new std::string();  // lives until the process ends
  return *line;
}

}  // namespace

void LogVPrintf(const char* format, va_list args) {
  if (!format) return;
  char piece[kLogPieceBuffer];
  piece[0] = 0;
  // A failed formatting, an empty piece and a piece that does not fit the buffer with its
  // NUL (2048 characters or more) add nothing; callers that must be heard keep theirs
  // shorter (Tessel cuts its details).
  int n = _vsnprintf(piece, sizeof(piece), format, args);
  if (n <= 0 || n >= (int)sizeof(piece)) return;

  std::string& line = PendingLine();
  line.append(piece, (size_t)n);
  if (line.back() == '\n') {
    LogMsgRawA(line.c_str());
    line.clear();
  }
}

void LogPrintf(FILE* stream, const char* format, ...) {
  (void)stream;
  va_list args;
  va_start(args, format);
  LogVPrintf(format, args);
  va_end(args);
}
