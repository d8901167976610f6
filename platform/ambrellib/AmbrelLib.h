// AmbrelLib: the encoding library of the suite. It takes an argument list in the manner of
// the classic command-line encoders (-i, -target, -aspect, -s, -pad..., -map ...) and turns
// its inputs into one DVD-Video program stream, over FFmpeg's libraries.
//
// Every name the library opens (inputs, the output, and the files a demuxer reopens itself,
// such as an image read again for every frame) goes through the URL protocols registered
// here: "name:rest" is handed to the protocol called "name" (compared without regard to
// case); a name without such a prefix, or with a one-letter drive prefix, is a plain file.
//
// Text output (information, warnings, errors) goes to the print callback, progress to the
// progress callback. Calls are not reentrant: one AmbrelLib_Run at a time per process.
#pragma once

#include <stdint.h>

#ifdef AMBRELLIB_BUILD
#define AMBRELLIB_API __declspec(dllexport)
#else
#define AMBRELLIB_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Open flags handed to a protocol's open function.
#define AMBREL_URL_RDONLY 0
#define AMBREL_URL_WRONLY 1
#define AMBREL_URL_RDWR 2

// A seek with this whence asks for the size of the resource; the position does not move.
#define AMBREL_SEEK_SIZE 0x10000

struct AmbrelURLProtocol;

// One open resource. The library fills prot, flags and filename before it calls open;
// the protocol keeps its own state in priv_data and sets is_streamed (1: cannot seek).
// max_packet_size, when a protocol sets it, becomes the size of the I/O buffer.
typedef struct AmbrelURLContext {
  struct AmbrelURLProtocol* prot;
  int flags;
  int is_streamed;
  int max_packet_size;
  void* priv_data;
  char* filename;
} AmbrelURLContext;

// The registration record of a protocol: a name and its functions. read and write return
// the number of bytes moved (0 at the end of the input), or a negative value on failure;
// open and close return 0 or a negative value. An empty read, write or seek means the
// protocol cannot do that. next is the library's link; the last two fields stay empty.
typedef struct AmbrelURLProtocol {
  const char* name;
  int (*url_open)(AmbrelURLContext* h, const char* url, int flags);
  int (*url_read)(AmbrelURLContext* h, unsigned char* buf, int size);
  int (*url_write)(AmbrelURLContext* h, unsigned char* buf, int size);
  int64_t (*url_seek)(AmbrelURLContext* h, int64_t pos, int whence);
  int (*url_close)(AmbrelURLContext* h);
  struct AmbrelURLProtocol* next;
  int (*url_read_pause)(AmbrelURLContext* h, int pause);
  int64_t (*url_read_seek)(AmbrelURLContext* h, int stream_index, int64_t timestamp, int flags);
} AmbrelURLProtocol;

// Text of the library, one or more whole lines, 8-bit.
typedef void (*AmbrelLibPrintCallback)(const char* text);
// While encoding: the number of video frames written so far, the frames encoded per
// second (0 until known) and the last quantiser.
typedef void (*AmbrelLibProgressCallback)(int frame, int fps, float quality);

// Adds a protocol record; the record must stay valid until the process ends. Returns 0,
// or a negative value when the record is unusable or a protocol of that name exists.
AMBRELLIB_API int AmbrelLib_RegisterProtocol(AmbrelURLProtocol* protocol);

AMBRELLIB_API void AmbrelLib_SetPrintCallback(AmbrelLibPrintCallback callback);
AMBRELLIB_API void AmbrelLib_SetProgressCallback(AmbrelLibProgressCallback callback);

// Runs one encoding. argv[0] is the caller's program path and is not read. Returns 0 when
// the output was written completely, a negative value on any failure.
AMBRELLIB_API int AmbrelLib_Run(int argc, char** argv);

#ifdef __cplusplus
}
#endif
