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
  va_list probe;
  va_copy(probe, args);
  int full = _vscprintf(format, probe);
  va_end(probe);
  if (full <= 0) return;  // a failed formatting or an empty piece adds nothing

  std::string piece((size_t)full + 1, '\0');
  int n = _vsnprintf(&piece[0], piece.size(), format, args);
  if (n <= 0) return;
  piece.resize((size_t)n < piece.size() ? (size_t)n : piece.size() - 1);

  // A piece too long for the formatting buffer is cut to fit rather than lost; it keeps
  // its line end so that the line still goes out.
  if (piece.size() > (size_t)kLogPieceBuffer - 1) {
    bool endsLine = piece.back() == '\n';
    piece.resize(kLogPieceBuffer - 1);
    if (endsLine) piece.back() = '\n';
  }

  std::string& line = PendingLine();
  line += piece;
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
