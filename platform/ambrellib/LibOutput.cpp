/*
 * Passes text and progress to callbacks kept in atomics, so they can be set or cleared while other
 * threads are reporting. Text from Print and from FFmpeg goes through Emit under one lock, so it
 * arrives one piece at a time; without a callback it is dropped.
 */
#include "LibOutput.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace {

std::atomic<AmbrelLibPrintCallback> g_print{nullptr};
std::atomic<AmbrelLibProgressCallback> g_progress{nullptr};
std::mutex g_logLock;   // FFmpeg logs from its codec threads too
// FFmpeg keeps here, between calls, whether the next text starts a line and needs a prefix.
int g_logPrefix = 1;

void Emit(const char* text) {
  AmbrelLibPrintCallback cb = g_print.load();
  if (cb) cb(text);
}

void LibraryLog(void* avcl, int level, const char* format, va_list args) {
  // Higher levels are less severe.
  if (level > AV_LOG_WARNING) return;
  std::lock_guard<std::mutex> lock(g_logLock);
  char line[1024];
  av_log_format_line2(avcl, level, format, args, line, sizeof(line), &g_logPrefix);
  if (line[0]) Emit(line);
}

}  // namespace

void CLibOutput::SetPrintCallback(AmbrelLibPrintCallback callback) { g_print = callback; }
void CLibOutput::SetProgressCallback(AmbrelLibProgressCallback callback) { g_progress = callback; }

void CLibOutput::Print(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  int n = _vsnprintf(line, sizeof(line) - 2, format, args);
  va_end(args);
  // Two bytes are kept for the line feed and the zero, so longer text is cut to 1022 characters.
  if (n < 0 || n > static_cast<int>(sizeof(line)) - 2) n = static_cast<int>(sizeof(line)) - 2;
  line[n] = '\n';
  line[n + 1] = 0;
  // The callback runs with the lock held, so it must not call Print itself.
  std::lock_guard<std::mutex> lock(g_logLock);
  Emit(line);
}

void CLibOutput::Progress(int frame, int fps, float quality) {
  AmbrelLibProgressCallback cb = g_progress.load();
  if (cb) cb(frame, fps, quality);
}

void CLibOutput::RouteLibraryLog() {
  av_log_set_level(AV_LOG_WARNING);
  av_log_set_callback(LibraryLog);
}
