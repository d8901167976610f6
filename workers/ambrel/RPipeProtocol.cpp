/*
 * Lets the encoding library stream through a C runtime descriptor: open takes the number from the
 * name and keeps it as an integer in priv_data, where read and write find it, and marks the
 * context as streamed because the record has no seek function.
 */
#include "RPipeProtocol.h"

#include <fcntl.h>
#include <io.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

const size_t kMaxNumberText = 99;

AmbrelURLProtocol g_rpipe = {"rpipe", RPipeOpen, RPipeRead, RPipeWrite, nullptr, RPipeClose, nullptr, nullptr, nullptr};
bool g_registered = false;

int Descriptor(AmbrelURLContext* h) { return static_cast<int>(reinterpret_cast<intptr_t>(h->priv_data)); }

}  // namespace

int RPipeOpen(AmbrelURLContext* h, const char* url, int) {
  const char* colon = url ? strchr(url, ':') : nullptr;
  // A digit must follow the colon, because atoi would turn other text into 0, which is a real
  // descriptor number.
  if (!colon || colon[1] < '0' || colon[1] > '9') return -2;
  const char* start = colon + 1;
  const char* dot = strchr(start, '.');
  size_t length = dot ? static_cast<size_t>(dot - start) : strlen(start);
  if (length > kMaxNumberText) length = kMaxNumberText;
  char text[kMaxNumberText + 1];
  memcpy(text, start, length);
  text[length] = 0;
  int fd = atoi(text);
  // In text mode the runtime would translate line ends and stop reading at a 0x1A byte, corrupting
  // media data.
  _setmode(fd, _O_BINARY);
  h->priv_data = reinterpret_cast<void*>(static_cast<intptr_t>(fd));
  h->is_streamed = 1;
  return 0;
}

int RPipeRead(AmbrelURLContext* h, unsigned char* buf, int size) { return _read(Descriptor(h), buf, size); }

int RPipeWrite(AmbrelURLContext* h, unsigned char* buf, int size) { return _write(Descriptor(h), buf, size); }

// The descriptor belongs to the process and closes when it ends.
int RPipeClose(AmbrelURLContext*) { return 0; }

void RegisterRPipeProtocol() {
  if (g_registered) return;
  g_registered = true;
  AmbrelLib_RegisterProtocol(&g_rpipe);
}
